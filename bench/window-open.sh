#!/usr/bin/env bash
# Opens collections in the real main window under Xvfb (or Qt's offscreen platform when Xvfb is
# missing) and reports the time from the start of the process to the list being usable: the window
# shown with the list's rows and the count in the status bar. The program's KV_START_TIMINGS=quit
# probe prints that moment and quits; each file is opened RUNS times (default 5) and the median is
# reported, with the program's own figures of the last run (window painted, progress painted, list
# shown, in milliseconds since main() began) and its peak memory against the file size.
#   bench/window-open.sh BUILD_DIR [FILE...]
# Without FILE a collection of 400,000 articles is generated once with the command-line tool
# (`generate --articles 400000 --seed 1`) and kept in BUILD_DIR/bench-data/.
set -euo pipefail
build="$(readlink -f "$1")"; shift
runs="${RUNS:-5}"
if [ $# -eq 0 ]; then
  mkdir -p "$build/bench-data"
  big="$build/bench-data/articles-400000.fvd"
  if [ ! -s "$big" ]; then
    echo "generating $big ..."
    "$build/bin/kvrolvenda-cli" generate "$big.part" --articles 400000 --seed 1 >/dev/null
    mv "$big.part" "$big"
  fi
  set -- "$big"
fi

home="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
# One display server for every run, started before the clock of any run starts.
if command -v Xvfb >/dev/null; then
  display=":$((100 + $$ % 400))"
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  platform=(env DISPLAY="$display" QT_QPA_PLATFORM=xcb)
  echo "platform: Xvfb $display"
else
  platform=(env QT_QPA_PLATFORM=offscreen)
  echo "platform: offscreen"
fi
run() { HOME="$home" XDG_CONFIG_HOME="$home/.config" "${platform[@]}" "$@"; }

# A first start writes the settings; the tip of the day is then switched off so it does not wait.
run timeout 60 "$build/bin/kvrolvenda" --quit-after-start >/dev/null 2>&1 || true
sed -i 's/^Tipps=1/Tipps=0/' "$home/.config/Kovantis/Rolvenda.conf" 2>/dev/null || true

for file in "$@"; do
  file="$(readlink -f "$file")"
  size=$(stat -c %s "$file")
  cat "$file" >/dev/null # the file comes from the page cache in every run alike
  times=()
  out=""
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    out="$(KV_START_TIMINGS=quit run timeout 120 /usr/bin/time -f 'peak %M' "$build/bin/kvrolvenda" "$file" 2>&1 >/dev/null)"
    shown=$(echo "$out" | awk '/^list shown at/ {print $4}')
    if [ -z "$shown" ]; then
      echo "$(basename "$file"): the list was never shown:"; echo "$out" | sed 's/^/  /'; exit 1
    fi
    times+=($(( (shown - start) / 1000000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  echo "$(basename "$file") ($((size / 1048576)) MiB):"
  echo "  process start to list usable: median ${median} ms (runs: ${times[*]})"
  echo "$out" | grep -E 'painted|shown with|peak' | sed 's/^/  /'
  peak=$(echo "$out" | awk '/^peak/ {print $2}')
  awk -v p="$peak" -v s="$size" 'BEGIN { printf "  peak memory %.2f x the file\n", p * 1024 / s }'
done
