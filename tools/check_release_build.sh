#!/usr/bin/env bash
# Compiles every source of the program as ./run.sh builds it (the Release
# configuration, each source on its own, the program's theory libraries
# among them) with warnings as errors, and links nothing. ./test.sh runs it
# beside its own build and tests.
#
# The test build of ./test.sh cannot see two kinds of fault that stop or
# disturb the user's build: it compiles each target's sources in batches of
# eight (KVX_UNITY), so a source that leaves out a header whose names an
# earlier source of its batch brought in compiles there; and it compiles at
# -O1 under the sanitizers, so a warning that only the optimiser of the
# Release build finds (-Wformat-truncation for a buffer too small,
# -Wmaybe-uninitialized, -Wstringop-overflow, -Warray-bounds) never shows.
# Here both fail, every failing source named (ninja -k 0).
#
#   tools/check_release_build.sh [build folder]   (default build-release-check)
#
# The folder is a Release build of its own: ./run.sh's build-release keeps
# warnings as warnings, as the user builds it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release-check}
mkdir -p "${build}"
cmake -S . -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVX_WERROR=ON >"${build}/configure.log" 2>&1 || {
  cat "${build}/configure.log" >&2
  exit 1
}
# The objects of the program and of the theory libraries it opens: what
# `cmake --build <folder> --target kandrevoltinex` compiles before it links.
mapfile -t objects < <(ninja -C "${build}" -t inputs bin/kandrevoltinex | grep '\.o$')
if [ ${#objects[@]} -eq 0 ]; then
  echo "check_release_build: ninja names no object of the program in ${build}" >&2
  exit 1
fi
echo "Compiling the program's ${#objects[@]} sources, each on its own, in the Release configuration with -Werror"
# One compiler per core: ./test.sh runs this beside its own build, whose
# compilers take memory too. exec: whoever started this check stops the
# compilers by stopping ninja.
exec ninja -C "${build}" -j "$(nproc)" -k 0 "${objects[@]}"
