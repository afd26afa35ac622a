#!/usr/bin/env bash
# Installs what the tests need, builds the test configuration (with
# AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors, the
# fuzz targets' replays and the benchmarks among its programs), checks the
# format of the program code and runs every test: each
# test program whole (shuffled, and shared out among the desktops where a
# folder has desktop runs), the fuzz targets on their seeds and fixed
# mutations, the source checks. Arguments go to ctest; `./test.sh -L single`
# runs each test in a process of its own instead.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
kvx_install_missing "${KVX_BUILD_PACKAGES[@]}"
KVX_NO_RECOMMENDS=1 kvx_install_missing "${KVX_TEST_PACKAGES[@]}"
# The program code keeps the repository's format (.clang-format).
tools/check_format.sh
# The test build, with the sanitizers, the code under test at -O1 and each
# target's sources compiled in batches (KVX_UNITY). The benchmarks are
# compiled in it too, so that they keep building, but never run there: their
# times under the sanitizers would mean nothing (./bench.sh builds and runs
# them in the Release configuration, as ./run.sh builds the program).
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKVX_BUILD_TESTS=ON -DKVX_BUILD_BENCH=ON -DKVX_SANITIZE=ON -DKVX_WERROR=ON -DKVX_UNITY=ON
cmake --build build-test
# Every package the build and the tests use must come from tools/packages.sh.
tools/check_packages.sh build-test
cd build-test
# The tests one by one (label "single") run again in the whole runs.
if [ $# -eq 0 ]; then
  set -- -LE single
fi
ctest --output-on-failure --parallel "$(nproc)" "$@"
