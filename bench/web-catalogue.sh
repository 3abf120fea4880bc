#!/usr/bin/env bash
# The web catalogue of a large generated collection in headless Chromium: the size of data.js,
# when the first rows showed (ms after the page started loading) and how long each keystroke in
# the search box took (handled, and until the next frame), measured in the page with
# performance.now(). Reports only; nothing is asserted. Takes a minute or two.
#   bench/web-catalogue.sh BUILD_DIR [ARTICLES]     (default 100000)
set -euo pipefail
build="$1"
count="${2:-100000}"
here="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 "$here/tests/browser/web_catalogue_test.py" --cli "$build/bin/kvrolvenda-cli" \
  --large "$count" --shots "$build/browser-shots"
