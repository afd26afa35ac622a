#!/usr/bin/env bash
# The instructions of each case of bench_read_cost (read_cost_bench.cpp),
# counted by callgrind from the read's start to its end, in millions.
#   bench/read_cost.sh [build folder]      (default build-release)
set -euo pipefail
build=${1:-build-release}
exec "$(dirname "$0")/instruction_cost.sh" "${build}/bin/bench_read_cost" \
  'BM_TabDecimalCommas' 'BM_SemicolonTable' 'BM_TabTable' 'BM_PandasCsv'
