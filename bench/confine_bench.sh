#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-file cost of the toolkit's confinement (the fork, Landlock, seccomp): the toolkit's
# test build, which alone honours QUILLSET_PDFTK_UNCONFINED=1, updating and dumping one small
# file, confined and not, interleaved (the order alternating each round); then the same update
# as a call of the served toolkit (bench/served_calls.py), the form the program uses.
#
#   bench/confine_bench.sh PDFTK_PROBE MAKE_BENCH_PDFS   (or: make bench)
#
# Environment: RUNS (default 20) per way and operation. With perf (apt-get install
# linux-perf) the CPU time of both processes is timed too: on a loaded machine the wall time
# mostly measures how long the scheduler takes to run the child and wake its parent.
set -euo pipefail

HERE=$(dirname "$(realpath "$0")")
PDFTK=$(realpath "${1:?usage: $0 PDFTK_PROBE MAKE_BENCH_PDFS}")
MAKE_PDFS=$(realpath "${2:?usage: $0 PDFTK_PROBE MAKE_BENCH_PDFS}")
RUNS=${RUNS:-20}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/confine-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$MAKE_PDFS" "$WORK" >/dev/null
printf 'InfoBegin\nInfoKey: Title\nInfoValue: Benchmark\n' > info.txt

PERF=()
command -v perf >/dev/null && perf stat -e task-clock true 2>/dev/null &&
    PERF=(perf stat -x, -e task-clock -o cpu.csv)
run() {  # way operation
    local env=()
    [ "$1" = unconfined ] && env=(QUILLSET_PDFTK_UNCONFINED=1)
    case $2 in
        update) env "${env[@]}" "${PERF[@]}" "$PDFTK" small.pdf update_info info.txt output out.pdf ;;
        dump) env "${env[@]}" "${PERF[@]}" "$PDFTK" small.pdf dump_data output - >/dev/null ;;
    esac
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

"$PDFTK" --version | tail -1
for op in update dump; do
    run confined $op && run unconfined $op  # warm the caches
    : > confined.us; : > unconfined.us; : > confined.cpu; : > unconfined.cpu
    for ((i = 0; i < RUNS; i++)); do
        ways=(confined unconfined)
        ((i % 2)) && ways=(unconfined confined)
        for way in "${ways[@]}"; do
            start=$EPOCHREALTIME
            run $way $op
            end=$EPOCHREALTIME
            echo "$(( (${end/./} - ${start/./}) ))" >> $way.us
            [ ${#PERF[@]} -eq 0 ] || grep task-clock cpu.csv | cut -d, -f1 >> $way.cpu
        done
    done
    c=$(median < confined.us)
    u=$(median < unconfined.us)
    printf '%-7s small PDF, median of %d: wall %.2f ms confined, %.2f ms not, cost %.2f ms\n' \
        $op "$RUNS" "$(echo "$c / 1000" | bc -l)" "$(echo "$u / 1000" | bc -l)" \
        "$(echo "($c - $u) / 1000" | bc -l)"
    if [ ${#PERF[@]} -gt 0 ]; then
        c=$(median < confined.cpu)
        u=$(median < unconfined.cpu)
        printf '%-7s %28s CPU %.2f ms confined, %.2f ms not, cost %.2f ms\n' \
            "" "" "$c" "$u" "$(echo "$c - $u" | bc -l)"
    fi
done
python3 "$HERE/served_calls.py" "$PDFTK" small.pdf info.txt "$RUNS"
