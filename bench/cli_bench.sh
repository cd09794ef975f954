#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillset-cli on many small PDFs: change with --jobs 1 and --jobs 2 (files/s), beside the same
# through the window's batch (batch_bench), and export. Prints figures; asserts nothing.
#
#   cli_bench.sh QUILLSET_CLI SAMPLE_PDF [BATCH_BENCH] [COUNT=10000]
set -euo pipefail

cli=$1
sample=$2
batch_bench=${3:-}
count=${4:-10000}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillset-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

fresh() {
    rm -rf "$work/files"
    for folder in $(seq 0 99); do
        mkdir -p "$work/files/$folder"
    done
    for i in $(seq "$count"); do
        cp "$sample" "$work/files/$((i % 100))/$i.pdf"
    done
    sync
}

rate() {  # seconds (with decimals) to files/s
    awk -v n="$count" -v s="$1" 'BEGIN { printf "%.0f files/s (%.2f s)", n / s, s }'
}

timed() {
    local start end
    start=$(date +%s.%N)
    "$@" >"$work/out"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

echo "quillset-cli on $count small PDFs ($(stat -c %s "$sample") bytes each), $(nproc) cores"
for jobs in 1 2; do
    fresh
    seconds=$(timed "$cli" change --jobs "$jobs" --title Bench "$work/files")
    echo "  change --jobs $jobs: $(rate "$seconds"); $(tail -n +1 "$work/out" | head -1)"
done
seconds=$(timed "$cli" export "$work/files")
echo "  export: $(rate "$seconds"); $(($(wc -l <"$work/out") - 1)) rows"
if [[ -n $batch_bench ]]; then
    echo "  the window's batch on the same count:"
    "$batch_bench" "$count" 0 1 0 | grep "^small" | sed 's/^/    /'
fi
