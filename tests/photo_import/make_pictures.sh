#!/bin/sh
# Makes the test pictures in pictures/: one 64 x 48 pattern seen the same way
# in every format and orientation. Quadrants: red top left, green top right,
# blue bottom left, white bottom right. Needs ImageMagick, cwebp, heif-enc,
# avifenc and cjxl; the files are kept in the repository.
set -eu
cd "$(dirname "$0")/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 32x24 xc:red xc:lime +append "$tmp/top.png"
convert -size 32x24 xc:blue xc:white +append "$tmp/bottom.png"
convert "$tmp/top.png" "$tmp/bottom.png" -append -depth 8 "PNG24:$tmp/pattern.png"
p="$tmp/pattern.png"

convert "$p" -quality 95 plain.jpg
convert "$p" -quality 95 -interlace JPEG progressive.JPEG
convert "$p" -quality 95 -colorspace CMYK cmyk.jpg
# Stored turned the other way, so that applying the orientation shows the pattern.
for n in 1 2 3 4 5 6 7 8; do
  case $n in
    1) op="" ;; 2) op="-flop" ;; 3) op="-rotate 180" ;; 4) op="-flip" ;;
    5) op="-transpose" ;; 6) op="-rotate 270" ;; 7) op="-transverse" ;; 8) op="-rotate 90" ;;
  esac
  # shellcheck disable=SC2086
  convert "$p" $op -quality 95 "$tmp/stored$n.jpg"
done
convert "$p" -depth 16 PNG48:deep16.png
# Palette with a transparent band over the bottom half's left quadrant.
convert "$p" -fill none -draw "rectangle 0,24 31,47" -alpha set -channel A -fx "(j>=24 && i<32) ? 0 : 1" +channel PNG8:palette_alpha.png
convert "$p" first.gif
convert "$p" BMP3:plain.bmp
cwebp -quiet -lossless "$p" -o lossless.webp
convert "$p" -compress lzw plain.tiff
heif-enc -q 95 -o photo.heic "$p" >/dev/null
avifenc -s 8 --min 0 --max 10 "$p" photo.avif >/dev/null
cjxl "$p" photo.jxl -d 0 >/dev/null 2>&1
echo "not a picture" > notes.txt
# EXIF orientations 1 to 8; titles: an EXIF ImageDescription, a camera's
# filler, and an XMP dc:title.
TMP="$tmp" python3 - <<'PY'
import os
import struct
def with_app1(src, dst, payload):
    data = open(src, 'rb').read()
    seg = b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload
    open(dst, 'wb').write(data[:2] + seg + data[2:])
def exif_description(text):
    text = text.encode('utf-8') + b'\0'
    ifd = struct.pack('<H', 1) + struct.pack('<HHII', 0x010E, 2, len(text), 8 + 2 + 12 + 4) + struct.pack('<I', 0)
    return b'Exif\0\0' + b'II*\0' + struct.pack('<I', 8) + ifd + text
def exif_orientation(n):
    ifd = struct.pack('<H', 1) + struct.pack('<HHIHH', 0x0112, 3, 1, n, 0) + struct.pack('<I', 0)
    return b'Exif\0\0' + b'II*\0' + struct.pack('<I', 8) + ifd
for n in range(1, 9):
    with_app1(os.path.join(os.environ['TMP'], 'stored%d.jpg' % n), 'orientation%d.jpg' % n, exif_orientation(n))
with_app1('plain.jpg', 'titled_exif.jpg', exif_description('Harbour at dawn'))
with_app1('plain.jpg', 'DSC_0042.jpg', exif_description('OLYMPUS DIGITAL CAMERA'))
xmp = ('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
       '<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title><rdf:Alt>'
       '<rdf:li xml:lang="x-default">Z\u00fcrich &amp; the lake</rdf:li></rdf:Alt></dc:title>'
       '</rdf:Description></rdf:RDF></x:xmpmeta>')
with_app1('plain.jpg', 'titled_xmp.jpg', b'http://ns.adobe.com/xap/1.0/\0' + xmp.encode('utf-8'))
PY
