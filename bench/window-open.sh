#!/usr/bin/env bash
# Opens collections in the real main window under Xvfb and reports, in milliseconds since the
# program started, when the window was first painted, when the load's progress was first painted
# and when the list first showed articles (the program's KV_START_TIMINGS probe), and the
# program's peak memory against the file size.
#   bench/window-open.sh BUILD_DIR FILE...
set -euo pipefail
build="$1"; shift
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A first start writes the settings; the tip of the day is then switched off so it does not wait.
HOME="$home" xvfb-run -a -s '-screen 0 1280x800x24' "$build/bin/kvrolvenda" --quit-after-start >/dev/null 2>&1 || true
sed -i 's/^Tipps=1/Tipps=0/' "$home/.config/Kovantis/Rolvenda.conf" 2>/dev/null || true
for file in "$@"; do
  file="$(readlink -f "$file")"
  size=$(stat -c %s "$file")
  out="$(HOME="$home" KV_START_TIMINGS=1 /usr/bin/time -f 'peak %M' xvfb-run -a -s '-screen 0 1280x800x24' \
        "$build/bin/kvrolvenda" --quit-after-start "$file" 2>&1 >/dev/null | grep -E 'painted|shown|peak')"
  echo "$(basename "$file") ($((size / 1048576)) MiB):"
  echo "$out" | sed 's/^/  /'
  peak=$(echo "$out" | awk '/^peak/ {print $2}')
  awk -v p="$peak" -v s="$size" 'BEGIN { printf "  peak memory %.2f x the file\n", p * 1024 / s }'
done
