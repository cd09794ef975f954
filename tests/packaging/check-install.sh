#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks it as a user's machine would see it:
# valid menu entry and AppStream data, the program starts through bin/quillset from another
# folder, the installed toolkit reads a PDF, and the sample button lists copies of the installed samples.
#
#   check-install.sh BUILD_DIR TEST_INSTALLED_PROGRAM
set -euo pipefail

build=$1
qt_test=$2
id=org.ravelock.Quillset
work=$(mktemp -d "${TMPDIR:-/tmp}/quillset-install.XXXXXX")
pid=
cleanup() {
    [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/usr
folder=$prefix/lib/quillset
cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x $folder/quillset && -x $folder/pdftk ]] || fail "no program or toolkit in $folder"
[[ $(readlink "$prefix/bin/quillset") == ../lib/quillset/quillset ]] ||
    fail "bin/quillset is not the relative link ../lib/quillset/quillset"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"

# A session of its own: no settings, no temporary folder of the person running the tests,
# and a browser opener that does nothing, should the start draw the home page.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export TEMP=$work/temp
export QT_QPA_PLATFORM=offscreen
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION
mkdir -p "$XDG_CONFIG_HOME" "$TEMP" "$work/stub"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
printf '#!/bin/sh\nexit 0\n' >"$work/stub/xdg-open"
chmod +x "$work/stub/xdg-open"

(cd / && PATH=$work/stub:$PATH exec "$prefix/bin/quillset" 2>"$work/program.err") &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the installed program ended at start: $(cat "$work/program.err")"
kill "$pid"
wait "$pid" || true
pid=

sample=$(find "$folder/Samples" -maxdepth 1 -type f -iname '*.pdf' | sort | sed -n 1p)
[[ -n $sample ]] || fail "no sample PDF in $folder/Samples"
[[ $(readlink "$prefix/bin/quillset-cli") == ../lib/quillset/quillset-cli ]] ||
    fail "bin/quillset-cli is not the relative link ../lib/quillset/quillset-cli"
(cd / && "$prefix/bin/quillset-cli" show "$sample" | grep -q '^  Title: ') ||
    fail "the installed quillset-cli cannot show $sample"
"$folder/pdftk" "$sample" dumpdata output "$work/dump.txt" || fail "pdftk dumpdata $sample"
tr -d "\r" <"$work/dump.txt" | grep -qx "NumberOfPages: $(qpdf --show-npages "$sample")" ||
    fail "pdftk dumpdata $sample gives a wrong page count"

QUILLSET_INSTALLED_PREFIX=$prefix "$qt_test"
