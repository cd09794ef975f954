#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb with CPack into a temporary folder and checks its control data and files.
#
#   check-deb.sh BUILD_DIR
set -euo pipefail

build=$1
id=org.ravelock.Quillset
work=$(mktemp -d "${TMPDIR:-/tmp}/quillset-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start=$SECONDS
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb"
deb=${debs[0]}

# Depends comes from dpkg-shlibdeps: the libraries both executables link.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqpdf; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb")
paths=$(awk '{ print $6 }' <<<"$contents")
for path in usr/lib/quillset/quillset usr/lib/quillset/pdftk usr/bin/quillset \
    usr/lib/quillset/quillset-cli usr/bin/quillset-cli \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/bash-completion/completions/quillset-cli \
    usr/share/icons/hicolor/{32x32,48x48,128x128,256x256}/apps/$id.png \
    usr/lib/quillset/translations/quillset_{de,fr,es,pt_BR,zh_CN}.qm; do
    grep -qx "\./$path" <<<"$paths" || fail "the package lacks /$path"
done
grep -q ' \./usr/bin/quillset -> \.\./lib/quillset/quillset$' <<<"$contents" ||
    fail "/usr/bin/quillset is not a link to ../lib/quillset/quillset"
grep -q ' \./usr/bin/quillset-cli -> \.\./lib/quillset/quillset-cli$' <<<"$contents" ||
    fail "/usr/bin/quillset-cli is not a link to ../lib/quillset/quillset-cli"
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ $recommends == *fonts-wqy-microhei* ]] || fail "Recommends lacks a CJK font: $recommends"
outside=$(grep -v '^\./$' <<<"$paths" | grep -v '^\./usr/' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"
wrong=$(awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")' <<<"$contents")
[[ -z $wrong ]] || fail "entries not owned by root or folders not 0755: $wrong"
while read -r page; do
    grep -qx "\./usr/bin/$(basename "$page" .1.gz)" <<<"$paths" || fail "$page: no such command"
done < <(grep -x '\./usr/share/man/man1/.*\.1\.gz' <<<"$paths")
# AppStream names the command line and what the program opens; the completion offers each
# command's own options.
dpkg-deb -x "$deb" "$work/root"
metainfo=$(cat "$work/root/usr/share/metainfo/$id.metainfo.xml")
for provided in '<binary>quillset-cli</binary>' '<mediatype>application/pdf</mediatype>'; do
    [[ $metainfo == *"$provided"* ]] || fail "the metainfo does not provide $provided"
done
offered=$(bash -c 'source /usr/share/bash-completion/bash_completion && source "$1" &&
    COMP_LINE="quillset-cli change --ti" COMP_POINT=25 COMP_WORDS=(quillset-cli change --ti) \
    COMP_CWORD=2 && _quillset_cli && echo "${COMPREPLY[*]}"' \
    - "$work/root/usr/share/bash-completion/completions/quillset-cli")
[[ $offered == "--title --title-from-name" ]] || fail "completion of change --ti: $offered"
version=$(dpkg-deb --field "$deb" Version)
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quillset/changelog.Debian.gz |
    gzip -dc | sed -n 1p)
[[ $entry == "quillset ($version) "* ]] || fail "the changelog's last entry is not $version: $entry"

# Debian's own checker: no error and no warning (the notes left are listed in the README).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v '^running with root' "$work/lintian.log")"

echo "$(basename "$deb"): built and checked in $((SECONDS - start)) s; Depends: $depends"
