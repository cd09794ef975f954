#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, and any packages
# named as arguments (make fuzz adds its own). Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkgconf
    qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools
    libqpdf-dev qpdf libseccomp-dev
    libexempi-dev libimage-exiftool-perl
    fonts-liberation fontconfig
    acl parallel
    appstream desktop-file-utils dpkg-dev file lintian bash-completion
    # Tests only: the contract rows run against Debian's own pdftk too; the width rows measure
    # real CJK glyphs; the screenshots are taken under Xvfb.
    pdftk-java fonts-wqy-microhei xvfb xdotool imagemagick
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
