#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-file cost of the toolkit's confinement (the fork, Landlock, seccomp): the toolkit's
# test build, which alone honours QUILLSET_PDFTK_UNCONFINED=1, updating and dumping one small
# file, confined and not, interleaved (the order alternating each round).
#
#   bench/confine_bench.sh PDFTK_PROBE MAKE_BENCH_PDFS   (or: make bench)
#
# Environment: RUNS (default 20) per way and operation.
set -euo pipefail

PDFTK=$(realpath "${1:?usage: $0 PDFTK_PROBE MAKE_BENCH_PDFS}")
MAKE_PDFS=$(realpath "${2:?usage: $0 PDFTK_PROBE MAKE_BENCH_PDFS}")
RUNS=${RUNS:-20}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/confine-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$MAKE_PDFS" "$WORK" >/dev/null
printf 'InfoBegin\nInfoKey: Title\nInfoValue: Benchmark\n' > info.txt

run() {  # way operation
    local env=()
    [ "$1" = unconfined ] && env=(QUILLSET_PDFTK_UNCONFINED=1)
    case $2 in
        update) env "${env[@]}" "$PDFTK" small.pdf update_info info.txt output out.pdf ;;
        dump) env "${env[@]}" "$PDFTK" small.pdf dump_data output - >/dev/null ;;
    esac
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

"$PDFTK" --version | tail -1
for op in update dump; do
    run confined $op && run unconfined $op  # warm the caches
    : > confined.us; : > unconfined.us
    for ((i = 0; i < RUNS; i++)); do
        ways=(confined unconfined)
        ((i % 2)) && ways=(unconfined confined)
        for way in "${ways[@]}"; do
            start=$EPOCHREALTIME
            run $way $op
            end=$EPOCHREALTIME
            echo "$(( (${end/./} - ${start/./}) ))" >> $way.us
        done
    done
    c=$(median < confined.us)
    u=$(median < unconfined.us)
    printf '%-7s small PDF, median of %d: confined %.2f ms, unconfined %.2f ms, cost %.2f ms\n' \
        $op "$RUNS" "$(echo "$c / 1000" | bc -l)" "$(echo "$u / 1000" | bc -l)" \
        "$(echo "($c - $u) / 1000" | bc -l)"
done
