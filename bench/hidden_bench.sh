#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the hidden-metadata findings cost: the toolkit's dump with and without show_hidden on the
# benchmark files, CPU seconds (user + system) as medians of ROUNDS runs (default 7).
#
#   bench/hidden_bench.sh PDFTK MAKE_BENCH_PDFS
set -euo pipefail

PDFTK=$(realpath "${1:?usage: $0 PDFTK MAKE_BENCH_PDFS}")
MAKE_PDFS=$(realpath "${2:?usage: $0 PDFTK MAKE_BENCH_PDFS}")
ROUNDS=${ROUNDS:-7}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hidden-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$MAKE_PDFS" "$WORK"

# CPU seconds of one run, from bash's own accounting of its children.
cpu() {
    local me=$BASHPID before after
    before=$(awk '{print $16 + $17}' /proc/$me/stat)
    "$@" >/dev/null
    after=$(awk '{print $16 + $17}' /proc/$me/stat)
    echo "scale=3; ($after - $before) / $(getconf CLK_TCK)" | bc
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

printf '%-16s %12s %12s\n' file dump show_hidden
for kind in small images many revisions deep; do
    f="$WORK/$kind.pdf"
    plain=$(for _ in $(seq "$ROUNDS"); do cpu "$PDFTK" "$f" dump_data output -; done | median)
    hidden=$(for _ in $(seq "$ROUNDS"); do
        cpu "$PDFTK" "$f" dump_data output - show_hidden
    done | median)
    printf '%-16s %11ss %11ss\n' "$kind.pdf" "$plain" "$hidden"
done
