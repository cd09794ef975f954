#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the pictures laid into the program folder: the hand pointer (program/HAND-M.CUR, by
# make-cursor.py) and the start-up picture (program/Splash/quillset.png).
# Needs python3, ImageMagick and fonts-liberation; the results are committed, so a build
# does not run this.
set -euo pipefail
cd "$(dirname "$0")"
python3 make-cursor.py program/HAND-M.CUR

font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
plain=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The icon's page and quill, drawn again at the picture's scale.
convert -size 256x256 xc:none \
    -fill white -draw 'polygon 56,40 168,40 200,72 200,216 56,216' \
    -fill '#c9d6ea' -draw 'polygon 168,40 168,72 200,72' \
    -stroke '#2f5d9e' -strokewidth 10 -draw 'line 80,104 176,104' \
    -draw 'line 80,136 176,136' -draw 'line 80,168 144,168' \
    -stroke none -fill '#e0a030' -draw 'polygon 236,20 150,150 140,190 166,160 250,36' \
    -resize 150x150 "$tmp/page.png"

# 480 x 300: a blue band with the name, a white strip below for the check box.
convert -size 480x300 xc:white \
    -fill '#2f5d9e' -draw 'rectangle 0,0 479,236' \
    -fill '#3d6fb6' -draw 'polygon 0,236 479,120 479,236' \
    "$tmp/page.png" -geometry +26+44 -composite \
    -font "$font" -pointsize 44 -fill white -annotate +196+112 'Quillset' \
    -font "$plain" -pointsize 17 -fill '#e6edf7' \
    -annotate +198+146 'The description fields' \
    -annotate +198+168 'of many PDF files,' \
    -annotate +198+190 'changed in one run.' \
    -font "$plain" -pointsize 12 -fill '#5a6b82' -annotate +330+262 'Version 1.0' \
    -strip PNG24:program/Splash/quillset.png
