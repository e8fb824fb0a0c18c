#!/usr/bin/env bash
# Draws the program's images (resources/images/*.png) with ImageMagick and packs them into
# resources/ImagesData.inc: two zlib blocks, images 0-1 and 2-4, in the form kit::ImageList reads.
# Run it again after changing the drawing; the output is the same on every run with the same tools.
set -euo pipefail
cd "$(dirname "$0")"
img=images
mkdir -p "$img"

# The application icon, drawn large and scaled down: a table sheet under an orange magnifier.
master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT
convert -size 256x256 xc:none \
  -fill '#1d5a93' -stroke '#0f3a63' -strokewidth 6 -draw 'roundrectangle 14,14 242,242 44,44' \
  -fill white -stroke none -draw 'rectangle 44,46 180,210' \
  -fill '#f2c14e' -draw 'rectangle 44,46 180,84' \
  -stroke '#8fa9c4' -strokewidth 7 -draw 'line 44,118 180,118' -draw 'line 44,150 180,150' \
  -draw 'line 44,182 180,182' -draw 'line 92,84 92,210' \
  -stroke '#f07f13' -strokewidth 20 -fill '#ffffff80' -draw 'circle 164,150 164,196' \
  -stroke '#f07f13' -strokewidth 28 -draw 'stroke-linecap round line 200,188 226,216' \
  -define png:exclude-chunks=date,time "$master"
convert "$master" -filter Triangle -resize 64x64 -define png:exclude-chunks=date,time "$img/quarrow64.png"
convert "$master" -filter Triangle -resize 32x32 -define png:exclude-chunks=date,time "$img/quarrow.png"

# An open folder.
convert -size 24x24 xc:none \
  -fill '#d9a520' -stroke '#8a6510' -strokewidth 1 -draw 'polygon 2,5 9,5 11,7 20,7 20,19 2,19' \
  -fill '#f5cf52' -draw 'polygon 5,10 23,10 20,19 2,19' \
  -define png:exclude-chunks=date,time "$img/folder.png"

# Two floppy disks.
floppy() { # name body-colour
  convert -size 22x22 xc:none \
    -fill "$2" -stroke '#1c2a3a' -strokewidth 1 -draw 'polygon 2,2 17,2 20,5 20,20 2,20' \
    -fill '#e8eef4' -stroke none -draw 'rectangle 5,3 15,9' -fill "$2" -draw 'rectangle 12,4 14,8' \
    -fill white -draw 'rectangle 5,13 17,19' \
    -define png:exclude-chunks=date,time "$img/$1.png"
}
floppy filesave_2 '#3d6fb0'
floppy filesave_3 '#3f8f4f'

python3 - "$img" <<'PY'
import subprocess, sys, zlib
folder = sys.argv[1]
blocks = [["folder", "quarrow64"], ["quarrow", "filesave_2", "filesave_3"]]
out = ["// Made by resources/make-images.sh from resources/images/*.png; do not edit."]
for n, names in enumerate(blocks):
    head, pixels = b"", b""
    for name in names:
        path = f"{folder}/{name}.png"
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True).stdout
        w, h = map(int, size.split())
        rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
        assert len(rgba) == w * h * 4, name
        head += w.to_bytes(2, "little") + h.to_bytes(2, "little")
        pixels += rgba
    packed = zlib.compress(head + pixels, 9)
    out.append(f"static const unsigned char kImageBlock{n}[{len(packed)}] = {{")
    for i in range(0, len(packed), 20):
        out.append("    " + ", ".join(str(b) for b in packed[i:i + 20]) + ",")
    out.append("};")
with open("ImagesData.inc", "w") as f:
    f.write("\n".join(out) + "\n")
PY
