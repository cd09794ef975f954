#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Update-time and peak-memory benchmark of the companion toolkit.
#
#   bench/pdftk_bench.sh PDFTK MAKE_BENCH_PDFS
#   (or: make bench, which builds both and runs this)
#
# Environment: N copies of the small file (default 40), ROUNDS for the big files (default 5),
# BENCH_DIR for the work folder (default: a new folder under ${TMPDIR:-/tmp}).
#
# One interleaved run: for every file, each tool runs once in turn, so drift of the machine hits
# all of them alike. Tools: ours, ours forced to the full rewrite, the floor (dd conv=fsync of
# the same bytes plus our toolkit's start-up), qpdf --update-from-json (the same library doing
# similar work) and, when installed, ExifTool (an incremental update that leaves the old values
# readable: apt-get install libimage-exiftool-perl) and Debian's pdftk (pdftk-java).
# The many-object file is also timed encrypted (AES-256 and RC4-128, user password "bench",
# given on standard input as the program gives it), with ours, full, floor and qpdf.
# Peak memory comes from GNU time:            apt-get install time
# hyperfine, when installed, cross-checks the small-file figures: apt-get install hyperfine
set -euo pipefail

PDFTK=$(realpath "${1:?usage: $0 PDFTK MAKE_BENCH_PDFS}")
MAKE_PDFS=$(realpath "${2:?usage: $0 PDFTK MAKE_BENCH_PDFS}")
N=${N:-40}
ROUNDS=${ROUNDS:-5}
JAVA_PDFTK=/usr/bin/pdftk
GNU_TIME=/usr/bin/time

for tool in qpdf; do
    command -v $tool >/dev/null || { echo "$tool is needed: apt-get install $tool" >&2; exit 1; }
done
WORK=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/pdftk-bench.XXXXXX")}
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

"$MAKE_PDFS" "$WORK"
qpdf --encrypt bench owner 256 -- many.pdf many-aes256.pdf
qpdf --allow-weak-crypto --encrypt bench owner 128 --use-aes=n -- many.pdf many-rc4.pdf
printf 'InfoBegin\r\nInfoKey: Title\r\nInfoValue: Benchmark title \xc3\xa9\r\n' > info.txt
for key in Subject Author Keywords Creator Producer; do
    printf 'InfoBegin\r\nInfoKey: %s\r\nInfoValue: New %s\r\n' $key $key >> info.txt
done
printf 'InfoBegin\r\nInfoKey: CreationDate\r\nInfoValue: D:20240102030405Z\r\n' >> info.txt
printf 'InfoBegin\r\nInfoKey: ModDate\r\nInfoValue: D:20250102030405Z\r\n\r\n' >> info.txt

# qpdf's update JSON names the /Info object of each file.
json_for() {
    local n
    n=$(qpdf --password=bench --show-object=trailer "$1" | grep -o '/Info [0-9]*' | cut -d' ' -f2)
    printf '{"qpdf":[{"jsonversion":2},{"obj:%s 0 R":{"value":{' "$n"
    printf '"/Title":"u:Benchmark title \xc3\xa9","/Subject":"u:New Subject",'
    printf '"/Author":"u:New Author","/Keywords":"u:New Keywords","/Creator":"u:New Creator",'
    printf '"/Producer":"u:New Producer","/CreationDate":"u:D:20240102030405Z",'
    printf '"/ModDate":"u:D:20250102030405Z"}}}]}\n'
}
KINDS=(small images many revisions many-aes256 many-rc4)
for kind in "${KINDS[@]}"; do
    json_for $kind.pdf > $kind.json
done

# ours: the toolkit as it runs (the append-only update where it applies); full: the same
# toolkit forced to rewrite the whole file, as it did before; floor: copying the bytes to disk
# with fsync plus our toolkit's bare start-up.
TOOLS=(ours full floor qpdf)
command -v exiftool >/dev/null && TOOLS+=(exiftool)
[ -x "$JAVA_PDFTK" ] && TOOLS+=(pdftk-java)

# Our toolkit on input $1 to output $2; the password of an encrypted file on standard input.
our_update() {
    case $1 in
        *-aes256.pdf | *-rc4.pdf)
            echo bench | "$PDFTK" "$1" input_pw PROMPT update_info info.txt output "$2" dont_ask ;;
        *) "$PDFTK" "$1" update_info info.txt output "$2" dont_ask ;;
    esac
}
run_tool() {  # tool input json output
    case $1 in
        ours) our_update "$2" "$4" ;;
        full) QUILLSET_PDFTK_FULL_REWRITE=1 our_update "$2" "$4" ;;
        floor) dd if="$2" of="$4" bs=4M conv=fsync status=none && "$PDFTK" --help ;;
        qpdf) qpdf --password=bench "$2" --update-from-json="$3" "$4" ;;
        exiftool) exiftool -q -m -o "$4" "-Title=Benchmark title é" "-Subject=New Subject" \
            "-Author=New Author" "-Keywords=New Keywords" "-Creator=New Creator" \
            "-Producer=New Producer" "-CreateDate=2024:01:02 03:04:05Z" \
            "-ModifyDate=2025:01:02 03:04:05Z" "$2" ;;
        pdftk-java) "$JAVA_PDFTK" "$2" update_info info.txt output "$4" dont_ask ;;
    esac
}
export -f run_tool our_update
export PDFTK JAVA_PDFTK

# Runs one tool once and appends the milliseconds to times.<kind>.<tool>.
timed() {  # kind tool input json
    local out=out.$2.pdf start end
    rm -f "$out"
    start=$(date +%s%N)
    run_tool "$2" "$3" "$4" "$out" >/dev/null 2>&1 || {
        echo "$2 failed on $3" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000" | bc >> "times.$1.$2"
    [ "$2" != ours ] || stat -c %s "$out" > "outsize.$1"
}

# The tools in turn, from the k-th on: no tool always runs after the same one (after a JVM of
# 400 MB the next run finds the memory in another state than after a copy).
rotated() {  # k tool...
    local k=$1
    shift
    local tools=("$@") i
    for ((i = 0; i < ${#tools[@]}; i++)); do echo "${tools[(i + k) % ${#tools[@]}]}"; done
}
for i in $(seq 1 "$N"); do cp small.pdf "small.$i.pdf"; done
echo "Timing: $N copies of the small file, $ROUNDS rounds of each big file, tools in turn..."
for i in $(seq 1 "$N"); do
    for tool in $(rotated "$i" "${TOOLS[@]}"); do timed small "$tool" "small.$i.pdf" small.json; done
done
# ExifTool and pdftk-java are left out on the encrypted files.
tools_for() {  # kind
    case $1 in
        *-aes256 | *-rc4) echo ours full floor qpdf ;;
        *) echo "${TOOLS[@]}" ;;
    esac
}
for round in $(seq 1 "$ROUNDS"); do
    for kind in images many revisions many-aes256 many-rc4; do
        for tool in $(rotated "$round" $(tools_for $kind)); do
            timed $kind "$tool" $kind.pdf $kind.json
        done
    done
done

peak_kb() {  # tool input json
    if [ -x "$GNU_TIME" ]; then
        rm -f out.mem.pdf
        $GNU_TIME -f %M bash -c 'run_tool "$@" >/dev/null 2>&1' _ "$1" "$2" "$3" out.mem.pdf 2>&1 |
            tail -1
    else
        echo 0
    fi
}

stats() {  # file -> "mean median"
    sort -n "$1" | awk '{ v[NR] = $1; s += $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f %.1f", s / NR, m }'
}

echo
echo "Per-file update time (median of the runs) and peak memory; ratio = tool / floor"
for kind in "${KINDS[@]}"; do
    size=$(stat -c %s $kind.pdf)
    pages=$(qpdf --password=bench --show-npages $kind.pdf)
    objects=$(qpdf --password=bench --show-xref $kind.pdf | wc -l)
    revisions=$(grep -ac '^startxref' $kind.pdf || true)
    printf '\n%s.pdf: %.1f KB, %d pages, %d objects, %d revision(s)\n' $kind \
        "$(echo "$size / 1024" | bc -l)" "$pages" "$objects" "$revisions"
    printf '  %-11s %10s %10s %9s %11s\n' tool "median ms" "mean ms" "vs floor" "peak MB"
    read -r _ floor_median <<< "$(stats times.$kind.floor)"
    for tool in $(tools_for $kind); do
        read -r mean median <<< "$(stats times.$kind.$tool)"
        kb=$(peak_kb "$tool" $kind.pdf $kind.json)
        ratio=$(echo "$median / $floor_median" | bc -l)
        printf '  %-11s %10.1f %10.1f %8.2fx %11.1f\n' "$tool" "$median" "$mean" "$ratio" \
            "$(echo "$kb / 1024" | bc -l)"
        [ "$tool" != ours ] || printf '  %-12s %8.2fx %8.1f MB\n' $kind "$ratio" \
            "$(echo "$kb / 1024" | bc -l)" >> targets.txt
    done
    printf '  output of ours: %.1f KB\n' "$(echo "$(cat outsize.$kind) / 1024" | bc -l)"
done

if command -v hyperfine >/dev/null; then
    echo
    echo "Cross-check with hyperfine on the small file:"
    cmds=()
    for tool in "${TOOLS[@]}"; do
        cmds+=("bash -c 'run_tool $tool small.pdf small.json out.hf.$tool.pdf'")
    done
    hyperfine -N --warmup 3 --runs "$N" --style basic "${cmds[@]}" 2>&1 |
        grep -E 'Benchmark|Time \(mean|faster|±' || true
else
    echo
    echo "(hyperfine not installed; apt-get install hyperfine adds a cross-check)"
fi

echo
echo "The append path against its targets (the image file: within 1.5x the floor; the many-object"
echo "file plain and encrypted: at most 4x the floor and 64 MB; the 99,999-revision file below:"
echo "under 2 s, 64 MB plus a few times its size):"
grep -E '^  (images|many)' targets.txt

# Time linear in revisions: 99,999 small ones, each tool once (the append path within 2 s).
printf '\ndeep.pdf: %.1f MB, %d revisions\n' "$(echo "$(stat -c %s deep.pdf) / 1048576" | bc -l)" \
    "$(grep -ac '^startxref' deep.pdf || true)"
for tool in ours full; do
    rm -f out.deep.pdf
    start=$(date +%s%N)
    run_tool $tool deep.pdf none out.deep.pdf >/dev/null 2>&1 || echo "$tool failed on deep.pdf" >&2
    end=$(date +%s%N)
    printf '  %-6s %10.1f ms %8.1f MB peak\n' $tool "$(echo "($end - $start) / 1000000" | bc -l)" \
        "$(echo "$(peak_kb $tool deep.pdf none) / 1024" | bc -l)"
done
