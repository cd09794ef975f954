#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws Quillset's application icon (a page with a quill stroke) in four sizes and packs
# them into quillset.ico: 32 px without transparency, 48/128/256 px with it.
# Needs ImageMagick; the icon is committed, so a build does not run this.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert -size 256x256 xc:none \
    -fill '#2f5d9e' -draw 'roundrectangle 24,8 232,248 24,24' \
    -fill white -draw 'polygon 56,40 168,40 200,72 200,216 56,216' \
    -fill '#c9d6ea' -draw 'polygon 168,40 168,72 200,72' \
    -stroke '#2f5d9e' -strokewidth 10 -draw 'line 80,104 176,104' \
    -draw 'line 80,136 176,136' -draw 'line 80,168 144,168' \
    -stroke none -fill '#e0a030' -draw 'polygon 236,20 150,150 140,190 166,160 250,36' \
    "$tmp/256.png"
for size in 128 48; do
    convert "$tmp/256.png" -resize ${size}x${size} "$tmp/$size.png"
done
convert "$tmp/256.png" -resize 32x32 -background white -flatten -alpha off -type TrueColor \
    "$tmp/32.png"
convert "$tmp/32.png" "$tmp/48.png" "$tmp/128.png" "$tmp/256.png" quillset.ico
