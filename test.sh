#!/usr/bin/env bash
# Installs what the tests need, builds the test configuration (with
# AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors, the
# fuzz targets' replays and the benchmarks among its programs), checks the
# format of the program code and runs every test: each
# test program whole (shuffled, and shared out among the desktops where a
# folder has desktop runs), the fuzz targets on their seeds and fixed
# mutations, the source checks. Beside them it compiles every source of the
# program as ./run.sh builds it, on its own in the Release configuration
# with warnings as errors (tools/check_release_build.sh). Arguments go to
# ctest; `./test.sh -L single` runs each test in a process of its own
# instead.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
kvx_install_missing "${KVX_BUILD_PACKAGES[@]}"
KVX_NO_RECOMMENDS=1 kvx_install_missing "${KVX_TEST_PACKAGES[@]}"
# The Release check runs at the lowest priority beside everything below: it
# takes the time of the cores the format check, the test build and the
# tests leave idle, and the rest once they are done. Its report comes at the
# end; stopping this script stops it.
mkdir -p build-release-check
nice -n 19 tools/check_release_build.sh build-release-check >build-release-check/check.log 2>&1 &
release_check=$!
trap 'kill "${release_check}" 2>/dev/null || true' EXIT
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
status=0
ctest --output-on-failure --parallel "$(nproc)" "$@" || status=$?
cd ..
if wait "${release_check}"; then
  echo "Release build check: every source of the program compiles on its own without a warning."
else
  # The compilers' messages, without ninja's progress lines.
  grep -v '^\[[0-9]*/[0-9]*\] ' build-release-check/check.log >&2 || true
  echo "Release build check FAILED: a source above does not compile on its own, or gives a warning, in the" \
    "Release configuration that ./run.sh builds (tools/check_release_build.sh; log:" \
    "build-release-check/check.log)." >&2
  status=1
fi
exit "${status}"
