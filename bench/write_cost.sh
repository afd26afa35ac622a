#!/usr/bin/env bash
# The instructions of each case of bench_write_cost (write_cost_bench.cpp),
# counted by callgrind from the case's start to its end, in millions.
#   bench/write_cost.sh [build folder]      (default build-release)
set -euo pipefail
build=${1:-build-release}
exec "$(dirname "$0")/instruction_cost.sh" "${build}/bin/bench_write_cost" \
  'BM_SaveAsText' 'BM_SaveComputedAsText' 'BM_SaveTableSheet/0' 'BM_SaveTableSheet/1' 'BM_AstorbConversion/1' 'BM_AstorbConversion/2' 'BM_MpcorbConversion'
