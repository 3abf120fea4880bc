#!/usr/bin/env bash
# Whole-process figures of the command-line converter against a plain copy of the same file:
# wall time of `kvrolvenda-cli convert` (load, save, flush to disk) and of `cp` + `sync`, measured
# alternately, and the peak memory of convert and dump against the file size.
#   bench/convert-vs-copy.sh BUILD_DIR FILE [ROUNDS]
set -euo pipefail
cli="$1/bin/kvrolvenda-cli"
file="$2"
rounds="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
size=$(stat -c %s "$file")
conv=(); copy=()
for _ in $(seq "$rounds"); do
  s=$(date +%s.%N); "$cli" convert "$file" "$work/out.fvd" >/dev/null; sync; e=$(date +%s.%N)
  conv+=("$(echo "$e - $s" | bc)")
  s=$(date +%s.%N); cp "$file" "$work/copy.fvd"; sync; e=$(date +%s.%N)
  copy+=("$(echo "$e - $s" | bc)")
  rm -f "$work/out.fvd" "$work/copy.fvd"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mc=$(median "${conv[@]}"); mp=$(median "${copy[@]}")
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }
pc=$(peak "$cli" convert "$file" "$work/out.fvd")
cc=$( { /usr/bin/time -f '%U %S' "$cli" convert "$file" "$work/out.fvd" >/dev/null; } 2>&1 | tail -1)
pd=$(peak "$cli" dump "$file")
cd=$( { /usr/bin/time -f '%U %S' "$cli" dump "$file" >/dev/null; } 2>&1 | tail -1)
awk -v size="$size" -v mc="$mc" -v mp="$mp" -v pc="$pc" -v pd="$pd" -v cc="$cc" -v cd="$cd" 'BEGIN {
  split(cc, c, " "); split(cd, d, " ");
  printf "file %.1f MiB\n", size / 1048576;
  printf "convert wall %.2f s, cp+sync %.2f s: %.1f x\n", mc, mp, mc / mp;
  printf "convert peak %.0f MiB: %.2f x the file\n", pc / 1024, pc * 1024 / size;
  printf "dump peak %.0f MiB: %.2f x the file\n", pd / 1024, pd * 1024 / size;
  printf "CPU convert %.2f s, dump %.2f s: %.2f x\n", c[1] + c[2], d[1] + d[2], (d[1] + d[2]) / (c[1] + c[2]);
}'
