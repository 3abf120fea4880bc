#!/usr/bin/env bash
# The web catalogue of a large generated collection in headless Chromium: the size of data.js and
# of the sheets' parts; per page load when data.js was read and when the first rows showed (ms
# after navigation, from the page's performance.now()) with the CPU time the tab's renderer
# process used so far (less bound to the machine's load than the wall clock); then, on the last
# load, the time per keystroke of the search box, of a sort by price and by description, and the
# memory: the script heap (CDP Performance.getMetrics) and the renderer process's resident size
# (/proc). Reports only; nothing is asserted. Takes a few minutes.
#   bench/web-catalogue.sh BUILD_DIR [ARTICLES]     (default 100000)
set -euo pipefail
build="$1"
count="${2:-100000}"
here="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 "$here/tests/browser/web_catalogue_test.py" --cli "$build/bin/kvrolvenda-cli" \
  --large "$count" --shots "$build/browser-shots"
