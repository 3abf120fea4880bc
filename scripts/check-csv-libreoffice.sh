#!/bin/bash
# Opens an exported "CSV (UTF-8)" file in LibreOffice Calc without a window and checks that every
# row comes out with the same 105 columns and the same cell values that the file holds.
# Needs libreoffice-calc-nogui. Usage: scripts/check-csv-libreoffice.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/bin/kvrolvenda-cli"
"$cli" generate "$work/c.fvd" --articles 200 --seed 5 >/dev/null
# A text with the separator, quotes, a line break and umlauts in the first article's description.
"$cli" dump "$work/c.fvd" > "$work/c.json"
python3 - "$work/c.json" <<'PY'
import json, sys
p = sys.argv[1]
j = json.load(open(p, encoding="utf-8"))
j["articles"][0]["Beschreibung"] = 'Wagen, "gr\u00fcn"\r\nzweite Zeile; \u00c4rger'
json.dump(j, open(p, "w", encoding="utf-8"))
PY
"$cli" build "$work/c.json" "$work/c.fvd"
"$cli" export "$work/c.fvd" "$work/c.csv" --separator csv
soffice -env:UserInstallation=file://$work/lo --headless --convert-to ods --infilter="CSV:44,34,76,1" \
    --outdir "$work" "$work/c.csv" >/dev/null 2>&1
soffice -env:UserInstallation=file://$work/lo --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,false,false' --outdir "$work/back" "$work/c.ods" >/dev/null 2>&1
python3 - "$work/c.csv" "$work/back/c.csv" <<'PY'
import csv, sys
import datetime, re
def same(x, y):
    # Calc shows numbers, percentages and dates in its own way; their values must agree.
    if x.endswith(" %") and y.endswith("%"):
        return abs(float(x[:-2]) - float(y[:-1])) < 1e-9
    try:
        if abs(float(x) - float(y)) < 1e-9:
            return True
    except ValueError:
        pass
    m = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)(?:T(\d\d):(\d\d):(\d\d))?", x)
    if m:
        d = datetime.datetime(*[int(g or 0) for g in m.groups()])
        serial = (d - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
        try:
            return abs(float(y) - serial) < 1e-6
        except ValueError:
            return y in (d.strftime("%m/%d/%y"), d.strftime("%m/%d/%Y"), x)
    return False
ours = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
calc = list(csv.reader(open(sys.argv[2], encoding="utf-8", newline=""), delimiter="\t"))
assert len(ours) == len(calc) == 201, (len(ours), len(calc))
for r, (a, b) in enumerate(zip(ours, calc)):
    assert len(a) == 105, (r, len(a))
    b = b + [""] * (105 - len(b))
    for c in range(105):
        x, y = a[c].replace("\r\n", "\n"), b[c].replace("\r\n", "\n")
        if x == y:
            continue
        if same(x, y):
            continue
        assert False, (r, c, a[0:1], x, y)
print("LibreOffice read", len(calc), "rows of 105 columns; description:", repr(calc[1][14]))
PY
