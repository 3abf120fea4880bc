#!/usr/bin/env bash
# Builds the program and starts it on the generated demo collection.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/bin/kvrolvenda ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found. Start the program under a virtual display instead:"
    echo "  xvfb-run -a -s '-screen 0 1280x800x24' build/bin/kvrolvenda build/bin/demo.fvd"
    exit 1
  fi
  exec build/bin/kvrolvenda "$@" build/bin/demo.fvd
fi
# Until the main window exists, the command-line tool shows the demo collection.
build/bin/kvrolvenda-cli dump build/bin/demo.fvd | python3 -c '
import json, sys
j = json.load(sys.stdin)
print("Demo collection build/bin/demo.fvd:", len(j["articles"]), "articles,", len(j["categories"]), "categories")
for a in j["articles"][:15]:
    print("  %-3s %-6s %-28s %8.2f %s" % (a["Firma"], a["Nummer"], a["Beschreibung"], a["Preis"], j["currency"]))
print("  ...  (kvrolvenda-cli dump build/bin/demo.fvd prints everything as JSON)")'
