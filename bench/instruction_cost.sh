#!/usr/bin/env bash
# The instructions of each named case of a benchmark program, counted by
# callgrind between the case's CALLGRIND_TOGGLE_COLLECT marks, in millions.
#   bench/instruction_cost.sh <program> <case>...
set -euo pipefail
program=$1
shift
out=$(mktemp -d "${TMPDIR:-/tmp}/kvx-instruction-cost.XXXXXX")
trap 'rm -rf "${out}"' EXIT
for case in "$@"; do
  # Once outside callgrind, so that the input files exist.
  "${program}" --benchmark_filter="^${case}/" >/dev/null 2>&1
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="${out}/counts" \
    "${program}" --benchmark_filter="^${case}/" >/dev/null 2>&1
  instructions=$(sed -n 's/^summary: //p' "${out}/counts")
  printf '%-24s %8d M\n' "${case}" $((instructions / 1000000))
done
