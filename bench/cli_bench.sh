#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillset-cli on many small PDFs: change with --jobs 1 and --jobs 2 (files/s), beside the same
# through the window's batch (batch_bench), and export. Then, interleaved over TURNS rounds on
# COMPARE_COUNT files: change on every core with the served toolkit and with one toolkit call
# per file, the window's batch, a safe replace of each file in one process on one core (copy,
# fsync, rename, fsync the folder: the floor) and ExifTool in one process; medians and ratios;
# then the same on the sample with an XMP packet ExifTool adds (not the window's batch).
# Prints figures; asserts nothing.
#
#   cli_bench.sh QUILLSET_CLI SAMPLE_PDF [BATCH_BENCH] [COUNT=10000]
#   environment: COMPARE_COUNT (default 1000), TURNS (default 3)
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

compare=${COMPARE_COUNT:-1000}
turns=${TURNS:-3}
count=$compare
cores=$(nproc)
jobs=$((2 * cores))  # quillset-cli's and the window's default
floor() {  # the safe replace of every file, in one process
    python3 - "$work/files" <<'PY'
import os, sys
for folder, _, names in os.walk(sys.argv[1]):
    for name in names:
        path = os.path.join(folder, name)
        temp = os.path.join(folder, ".floor-temp")
        with open(path, "rb") as f:
            data = f.read()
        fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        os.write(fd, data)
        os.fsync(fd)
        os.close(fd)
        os.rename(temp, path)
        fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        os.fsync(fd)
        os.close(fd)
PY
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One interleaved comparison on copies of $sample.
compare_on() {
    local ways=(served one-call floor) way turn m s
    command -v exiftool >/dev/null && ways+=(exiftool)
    [[ -n $batch_bench && $1 == window ]] && ways+=(window)
    declare -A took rate_of
    echo "interleaved, $turns turns on $compare files of $(stat -c %s "$sample") bytes ($2), $cores cores, $jobs calls at once:"
    for ((turn = 0; turn < turns; turn++)); do
        for way in "${ways[@]}"; do
            fresh
            case $way in
                served) s=$(timed "$cli" change --title Bench "$work/files") ;;
                one-call) s=$(QUILLSET_TOOLKIT_ONE_CALL=1 timed "$cli" change --title Bench \
                    "$work/files") ;;
                floor) s=$(timed floor) ;;
                exiftool) s=$(timed exiftool -q -q -overwrite_original -Title=Bench -r "$work/files") ;;
                window)  # its own small files: the batch alone is timed
                    s=$("$batch_bench" "$compare" 0 1 0 | awk -v j="$jobs" \
                        '/^small/ && $2 == "jobs=" j { sub("batch=", "", $4); print $4; exit }') ;;
            esac
            took[$way]+="$s "
        done
    done
    for way in "${ways[@]}"; do
        m=$(echo "${took[$way]}" | median)
        rate_of[$way]=$(awk -v n="$compare" -v s="$m" 'BEGIN { printf "%.0f", n / s }')
        printf '  %-9s %6s files/s (median %.2f s; %s)\n' "$way" "${rate_of[$way]}" "$m" "${took[$way]% }"
    done
    ratio() { awk -v a="${rate_of[$1]}" -v b="${rate_of[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
    printf '  change on every core (served): %sx the floor, %sx one call per file, %s\n' \
        "$(ratio served floor)" "$(ratio served one-call)" \
        "$([[ -n ${rate_of[exiftool]:-} ]] && echo "$(ratio served exiftool)x ExifTool" ||
            echo "ExifTool not installed (apt-get install libimage-exiftool-perl)")"
    [[ -n ${rate_of[window]:-} ]] && echo "  the window's batch ($jobs calls): $(ratio window floor)x the floor"
    return 0
}
compare_on window "no XMP"
# The same with an XMP packet, as most producers write one: ExifTool adds it.
if command -v exiftool >/dev/null; then
    exiftool -q -q -XMP-dc:Title="Quarterly Report" -XMP-dc:Creator="Bench" \
        -XMP-dc:Description="Sales figures" -o "$work/with-xmp.pdf" "$sample"
    sample=$work/with-xmp.pdf
    compare_on cli "with an XMP packet"
fi
