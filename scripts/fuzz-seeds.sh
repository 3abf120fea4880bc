#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets:
#   fuzz/corpus-collection  small collection files for fuzz_collection (versions 250 and 170,
#                           with and without password, empty, templates, write protection and the
#                           earliest 170 variant)
#   fuzz/corpus-oldformat   oldest-format data files with their text files for fuzz_oldformat
#                           (data file, the line "\n@@FVT@@\n", text file)
#   fuzz/corpus-clipboard   clipboard blocks of one article for fuzz_clipboard
#   fuzz/corpus-clipboard_articles  clipboard blocks of several articles for fuzz_clipboard_articles
#   fuzz/corpus-picture     small pictures for fuzz_picture: one byte that picks the extension
#                           (see fuzz/qt/fuzz_picture.cpp), then the file; made with ImageMagick's
#                           /usr/bin/convert where it is installed, PCX and BMP variants by hand
#   fuzz/corpus-sealed      sealed-file headers and edits of sealed files for fuzz_sealed
# Usage: scripts/fuzz-seeds.sh [BUILD_DIR]   (default: build-fuzz, else build; needs its bin/kvrolvenda-cli)
# The fuzz targets answer every password question with "fuzz", so the protected seeds use it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-}"
if [ -z "$build" ]; then
  for d in build-fuzz build; do
    if [ -x "$d/bin/kvrolvenda-cli" ]; then build="$d"; break; fi
  done
fi
cli="${build:-build}/bin/kvrolvenda-cli"
template="${build:-build}/bin/normally.fvv"
if [ ! -x "$cli" ] || [ ! -f "$template" ]; then
  echo "No $cli or $template: build first (ninja -C BUILD_DIR kvrolvenda-cli kv_data)." >&2
  exit 1
fi

out=fuzz/corpus-collection
old=fuzz/corpus-oldformat
mkdir -p "$out" "$old"
password=fuzz

# Version 250: empty, a few articles, with and without password; then each in version 170.
for n in 0 1 3 8; do
  "$cli" generate "$out/plain-$n.fvd" --articles "$n" --seed "$((n + 11))"
  "$cli" generate "$out/pw-$n.fvd" --articles "$n" --seed "$((n + 21))" --password "$password"
  "$cli" convert "$out/plain-$n.fvd" "$out/plain-$n-170.fvd" --format 170
  "$cli" convert "$out/pw-$n.fvd" "$out/pw-$n-170.fvd" --password "$password" --format 170
done
# Templates: the standard one (250) and the same as a version 170 template.
cp "$template" "$out/template-250.fvv"
"$cli" convert "$template" "$out/template-170.fvv" --format 170

# Variants the program no longer writes, made by rewriting the header of the files above:
# write protection (mode 255 with stored length and key) and the earliest version 170 variant
# (signature "KVZugo98_170", switches as a single byte).
python3 - "$out" "$password" <<'PY'
import struct, sys
out, password = sys.argv[1], sys.argv[2].encode("latin-1")

def key_of(p):
    s = 0
    for i in range(len(p), 0, -1):
        s = s + p[i - 1] - i
        if s > 255: s -= 255
        elif s < 0: s += 255
    return 100 if s == 0 and p else s

def string_end(b, pos):
    n = struct.unpack_from("<i", b, pos)[0]
    return pos + 4 + n

# Write protection: mode 255, then password length and key, then the scrambled password.
for name in ("pw-3", "pw-3-170"):
    b = open(f"{out}/{name}.fvd", "rb").read()
    assert struct.unpack_from("<h", b, 12)[0] == -1
    head = b[:12] + struct.pack("<hii", 255, len(password), key_of(password))
    open(f"{out}/{name}-write-protected.fvd", "wb").write(head + b[14:])

# Earliest 170 variant: same layout as 170 but one switch byte instead of an int32.
for name in ("plain-3-170", "plain-0-170"):
    b = open(f"{out}/{name}.fvd", "rb").read()
    pos = string_end(b, string_end(b, 14))  # after currency and gauge
    sw = struct.unpack_from("<i", b, pos)[0]
    early = b"KVZugo98_170" + b[12:pos] + bytes([sw & 1]) + b[pos + 4:]
    open(f"{out}/{name}-early.fvd", "wb").write(early)
PY

# Oldest format: data file and text file for every signature, a few records each.
python3 - "$old" <<'PY'
import math, struct, sys
old = sys.argv[1]
SEP = b"\n@@FVT@@\n"

def s(t):
    b = t.encode("cp1252")
    return struct.pack("<i", len(b)) + b

def real48(x):
    if x == 0:
        return bytes(6)
    m, e = math.frexp(abs(x))           # x = m * 2^e, 0.5 <= m < 1
    frac = round((m * 2 - 1) * (1 << 39))  # 39 bits after the leading 1
    if frac >> 39:
        frac, e = 0, e + 1
    b = bytearray(6)
    b[0] = e - 1 + 129
    for i in range(1, 6):
        b[i] = (frac >> (8 * (i - 1))) & 0xFF
    if x < 0:
        b[5] |= 0x80
    return bytes(b)

def record(v, i):
    kat = [1, 2, 8, 0][i % 4]
    r = struct.pack("<i", kat) + b"BW" + s(f"{3000 + i}")
    if v >= 150:
        r += s("A") + s("-1") + b"\0"
    r += b"\0" + s(f"{i + 1:03d} 042-7") + b"\1" + struct.pack("<i", 1 + i % 2)
    r += s("DB") + s(f"Dampflok BR {i + 1}") + real48(129.95 + i) + real48(-4.5 * i)
    if v <= 121:
        r += s(["12.03.1998", "1.1.97", "no date"][i % 3])
    else:
        r += struct.pack("<d", 36000.0 + i)
    r += real48(22.5)
    for t in ("ja", "", "nein", "", "ja", "NEM", "", "2"):
        r += s(t)
    r += s("Reed" if kat == 8 else "5-pol") + s("III")
    if v >= 120:
        r += s(f"bild{i}.jpg")
    if v >= 121:
        r += s("DCC") + s(f"{i + 3}")
    if v >= 150:
        r += b"\1" + s("1999") + s("2003") + struct.pack("<d", 37000.5) + s("x") + s("Zusatz")
        r += struct.pack("<d", 0.35) + s("BR 01") + s("2'2' T32") + s("D 123")
    return r

for sig, v in (("FV98-V1.10", 110), ("FV98-V1.20", 120), ("FV98-V1.21", 121),
               ("FVWG-V1.50", 150), ("FVPRO-V100", 110)):
    for n in (0, 1, 3):
        data = sig.encode() + (b"" if sig == "FVPRO-V100" else b"\3DM\0") + struct.pack("<i", n)
        data += b"".join(record(v, i) for i in range(n))
        texts = sig.encode() + struct.pack("<i", n) + b"".join(s(f"Text {i}\r\nZeile 2") for i in range(n))
        name = f"{old}/{sig.lower().replace('-', '_').replace('.', '')}-{n}"
        open(name + ".bin", "wb").write(data + SEP + texts)
        if n == 3:
            open(name + "-notext.bin", "wb").write(data)
            open(name + "-wrongcount.bin", "wb").write(data + SEP + texts[:10] + struct.pack("<i", 2) + texts[14:])
PY

# The private clipboard block: one article record of version 250 and its text, unscrambled.
clip=fuzz/corpus-clipboard
mkdir -p "$clip"
python3 - "$clip" <<'PY'
import struct, sys
clip = sys.argv[1]
def s(b=b""): return struct.pack("<i", len(b)) + b
def record(texts):
    it = iter(texts)
    n = lambda k: b"".join(s(next(it, b"")) for _ in range(k))
    return (struct.pack("<i", 2) + n(5) + struct.pack("<i", 1) + n(9)
            + struct.pack("<dddd", 12.5, 10.0, 45000.0, -999999999.0) + n(3) + struct.pack("<dd", 110.0, 250.0)
            + n(8) + struct.pack("<H", 0x0181) + n(1) + struct.pack("<i", 7) + struct.pack("<d", 99.0) + n(28)
            + n(1) + struct.pack("<i", 500) + struct.pack("<dddd", 30.0, 40.0, 45000.5, 45001.25) + n(7)
            + struct.pack("<i", 2) + n(3 + 11))
open(f"{clip}/empty.bin", "wb").write(record([]) + s())
open(f"{clip}/texts.bin", "wb").write(record([b"BW", b"H", b"3000", b"A", b"C1", b"Modellbahn M\xfcller", b"DB"])
                                      + s(b"Zeile 1\r\nZeile 2"))
open(f"{clip}/padded.bin", "wb").write(record([b"x"]) + s(b"text") + b"\0" * 12)
PY

# The clipboard block of several articles: signature, count, then length and one-article block each.
clips=fuzz/corpus-clipboard_articles
mkdir -p "$clips"
python3 - "$clip" "$clips" <<'PY'
import struct, sys
one, many = sys.argv[1], sys.argv[2]
blocks = [open(f"{one}/{n}.bin", "rb").read() for n in ("empty", "texts")]
head = b"KVRArt\x01\x00"
def pack(bs, count=None):
    return head + struct.pack("<i", len(bs) if count is None else count) + b"".join(struct.pack("<i", len(b)) + b for b in bs)
open(f"{many}/two.bin", "wb").write(pack(blocks))
open(f"{many}/three-padded.bin", "wb").write(pack(blocks + blocks[:1]) + b"\0" * 8)
open(f"{many}/wrongcount.bin", "wb").write(pack(blocks, 5))
PY

# Pictures: the extension byte is the position in fuzz_picture's list of extensions.
pic=fuzz/corpus-picture
mkdir -p "$pic"
seed() { # seed INDEX FILE NAME
  { printf "\\$(printf '%03o' "$1")"; cat "$2"; } > "$pic/$3"
}
if [ -x /usr/bin/convert ]; then
  work=$(mktemp -d)
  /usr/bin/convert -size 23x17 gradient:red-blue "$work/g.png"
  /usr/bin/convert "$work/g.png" -quality 80 "$work/base.jpg";                 seed 0 "$work/base.jpg" jpg-baseline
  /usr/bin/convert "$work/g.png" -interlace JPEG "$work/prog.jpg";            seed 1 "$work/prog.jpg" jpeg-progressive
  /usr/bin/convert "$work/g.png" -colorspace Gray "$work/grey.jpg";           seed 0 "$work/grey.jpg" jpg-grey
  /usr/bin/convert "$work/g.png" -colorspace CMYK "$work/cmyk.jpg";           seed 0 "$work/cmyk.jpg" jpg-cmyk
  /usr/bin/convert "$work/g.png" -sampling-factor 4:2:0 "$work/s420.jpg";     seed 13 "$work/s420.jpg" jif-420
  /usr/bin/convert "$work/g.png" BMP3:"$work/b24.bmp";                        seed 2 "$work/b24.bmp" bmp-24
  /usr/bin/convert "$work/g.png" -colors 16 -type Palette BMP3:"$work/b4.bmp"; seed 2 "$work/b4.bmp" bmp-4
  /usr/bin/convert "$work/g.png" -colors 200 -compress RLE BMP3:"$work/rle.bmp"; seed 11 "$work/rle.bmp" dib-rle8
  /usr/bin/convert "$work/g.png" -monochrome BMP3:"$work/b1.bmp";             seed 12 "$work/b1.bmp" rle-1bit
  /usr/bin/convert "$work/g.png" BMP:"$work/b32.bmp";                         seed 2 "$work/b32.bmp" bmp-v5
  /usr/bin/convert "$work/g.png" -define icon:auto-resize=16,32 "$work/i.ico"; seed 3 "$work/i.ico" ico
  /usr/bin/convert "$work/g.png" "$work/a.gif";                               seed 6 "$work/a.gif" gif
  cp "$work/g.png" "$work/a.png";                                             seed 7 "$work/a.png" png
  /usr/bin/convert "$work/g.png" "$work/a.tga";                               seed 8 "$work/a.tga" tga
  /usr/bin/convert "$work/g.png" -compress RLE "$work/r.tga";                 seed 8 "$work/r.tga" tga-rle
  /usr/bin/convert "$work/g.png" -compress LZW "$work/a.tif";                 seed 9 "$work/a.tif" tif-lzw
  /usr/bin/convert "$work/g.png" "$work/a.webp";                              seed 10 "$work/a.webp" webp
  /usr/bin/convert "$work/g.png" BMP3:"$work/x.bmp";                          seed 15 "$work/x.bmp" xyz-bmp-by-content
  seed 14 "$work/a.gif" noext-gif
  seed 4 "$work/b24.bmp" pcx-holding-bmp
  rm -rf "$work"
else
  echo "No /usr/bin/convert (ImageMagick): only the hand-made picture seeds are written." >&2
fi
python3 - "$pic" <<'PY'
import struct, sys
pic = sys.argv[1]

def pcx(bpp, planes, w, h, body, palette=b""):
    head = bytearray(128)
    head[0:4] = bytes([10, 5, 1, bpp])
    struct.pack_into("<4H", head, 4, 0, 0, w - 1, h - 1)
    head[16:64] = bytes((i * 5) % 256 for i in range(48))
    head[65] = planes
    struct.pack_into("<H", head, 66, (w + 7) // 8 if bpp == 1 else w)
    return bytes(head) + body + palette

w, h = 9, 5
line256 = bytes([0xC3, 7]) + bytes(range(1, w - 2))          # a run of 3, then literals
pal = bytes([12]) + bytes((i * 7) % 256 for i in range(768))
files = {
    "pcx-256": (4, pcx(8, 1, w, h, line256 * h, pal)),
    "pcx-256-nopalette": (4, pcx(8, 1, w, h, line256 * h)),
    "pcx-16": (4, pcx(1, 4, w, h, bytes([0xC2, 0x5A]) * 4 * h)),
}
# A bitmap header that claims a huge picture over a few bytes.
bmp = b"BM" + struct.pack("<IHHI", 70, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 60000, 60000, 1, 24, 0, 0, 0, 0, 0, 0) + bytes(16)
files["bmp-huge-claim"] = (2, bmp)
for name, (index, data) in files.items():
    open(f"{pic}/{name}", "wb").write(bytes([index]) + data)
PY

# Sealed files (see fuzz/fuzz_sealed.cpp): headers as read from disk (first byte 0), and edits of
# files the target seals itself (first byte 1: length, position, byte, kind of edit, pattern).
sealed=fuzz/corpus-sealed
mkdir -p "$sealed"
python3 - "$sealed" <<'PY'
import struct, sys
sealed = sys.argv[1]
CHUNK, TAG, HEAD = 65536, 17, 64

def header(magic=b"KVRFUZZ1", version=1, kdf=2, ops=1, mem=8192, salt=bytes(16), stream=bytes(24)):
    return magic + struct.pack("<HHIQ", version, kdf, ops, mem) + salt + stream

def edit(length, position, byte, kind, pattern=b"Rolvenda"):
    return b"\1" + struct.pack("<IIBB", length, position, byte, kind) + pattern

files = {
    # A header the target's key fits (password "fuzz", smallest parameters, salt of zeros).
    "fits-key-empty-chunk": header() + bytes(TAG),
    "fits-key-header-only": header(),
    "fits-key-short": header() + bytes(TAG - 1),
    "fits-key-two-chunks": header() + bytes(CHUNK + TAG) + bytes(TAG),
    "other-salt": header(salt=bytes(range(16))) + bytes(40),
    "params-max": header(ops=0xFFFFFFFF, mem=0xFFFFFFFFFFFFFFFF) + bytes(TAG),
    "params-above": header(ops=11, mem=(1 << 30) + 1) + bytes(TAG),
    "params-costly": header(ops=10, mem=1 << 30) + bytes(TAG),
    "version-2": header(version=2) + bytes(TAG),
    "argon2i": header(kdf=1) + bytes(TAG),
    "other-magic": header(magic=b"KVRCOMP1") + bytes(TAG),
}
for name, data in files.items():
    open(f"{sealed}/read-{name}", "wb").write(b"\0" + data)

def stored(n):  # the sealed length of n plaintext bytes
    return HEAD + n + max(1, -(-n // CHUNK)) * TAG

for n in (0, 1, 100, CHUNK - 1, CHUNK, CHUNK + 1, 2 * CHUNK, 3 * CHUNK + 64):
    size = stored(n)
    picks = {"none": (0, 0, 0), "magic": (3, 0x20, 0), "params": (16, 1, 0), "salt": (30, 0x80, 0),
             "first": (HEAD + 5, 1, 0), "last": (size - 1, 1, 0), "cut-header": (40, 0, 1),
             "cut-end": (size - 1, 0, 1), "append": (0, 0, 2), "insert": (HEAD, 0x55, 3)}
    if n > CHUNK:
        picks.update({"second": (HEAD + CHUNK + TAG + 9, 4, 0), "cut-chunk": (HEAD + CHUNK + TAG, 0, 1)})
    for what, (position, byte, kind) in picks.items():
        open(f"{sealed}/edit-{n}-{what}", "wb").write(edit(n, position, byte, kind))
PY

echo "Seeds: $(ls "$out" | wc -l) in $out, $(ls "$old" | wc -l) in $old, $(ls "$clip" | wc -l) in $clip, $(ls "$pic" | wc -l) in $pic, $(ls "$sealed" | wc -l) in $sealed"
