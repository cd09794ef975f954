#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's pipeline for an archive past one machine, run here: GNU parallel hands
# quillset-cli chunks of 100 of 1,000 files, two at once; every file must be changed exactly
# once (one appended revision) and nothing may be left beside the files.
#
#   parallel-chunks.sh QUILLSET_CLI SAMPLE_PDF
set -euo pipefail

cli=$1
sample=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillset-parallel.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for folder in {0..9}; do
    mkdir -p "$work/archive/box $folder"
done
for i in $(seq 1000); do
    cp "$sample" "$work/archive/box $((i % 10))/report $i.pdf"
done
revisions=$(grep -a -c '^%%EOF' "$sample")

start=$SECONDS
find "$work/archive" -name '*.pdf' -print0 |
    parallel --will-cite -0 -n 100 -j 2 "$cli" change --jobs 1 --keywords Chunked >"$work/out"
[[ $(grep -c '^100 changed, 0 not changed$' "$work/out") -eq 10 ]] ||
    fail "not ten whole chunks: $(head -c 2000 "$work/out")"

once=$(find "$work/archive" -name '*.pdf' -exec grep -a -c '^%%EOF' {} + |
    awk -F: -v want=$((revisions + 1)) '$NF == want' | wc -l)
[[ $once -eq 1000 ]] || fail "$once of 1000 files carry exactly one more revision"
rows=$("$cli" export "$work/archive" | grep -c ',Chunked,')
[[ $rows -eq 1000 ]] || fail "$rows of 1000 files read back with the new keywords"
left=$(find "$work/archive" -name '.quillset-*' | wc -l)
[[ $left -eq 0 ]] || fail "$left side files left"
echo "1000 files in 10 chunks through GNU parallel: each changed once ($((SECONDS - start)) s)"
