#!/usr/bin/env bash
# Draws the PNG sizes of the application icon from packaging/icons/kvrolvenda.svg (needs
# rsvg-convert from librsvg2-bin). The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for n in 16 24 32 48 64 128 256; do
  mkdir -p "$n"
  rsvg-convert -w "$n" -h "$n" kvrolvenda.svg -o "$n/kvrolvenda.png"
done
