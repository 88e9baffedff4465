#!/bin/sh
# Builds one contact sheet of the generated art: every piece, the UI kit, every sprite
# sheet and a sample line of each bitmap font.
#   contact_sheet.sh GENERATED_ASSETS CONTENT_WORK OUT.png
set -eu
gen=$1
work=$2
out=$3
tmp="$work/contact"
rm -rf "$tmp"
mkdir -p "$tmp"
bg='#6B5B8C'
tile() { montage -background "$bg" -fill white -font DejaVu-Sans -pointsize 10 "$@"; }

# Pieces in id order.
items=""
for n in $(seq 1 27) 31 32 33; do items="$items $gen/image/item/item$n.png"; done
tile -label '%t' $items "$gen/image/item/select.png" -tile 16x -geometry 76x76+4+4 "$tmp/1_items.png"
tile -label '%t' "$gen"/image/prop/*.png "$gen"/image/face/*.png "$gen"/image/ui/*.png \
    "$gen"/image/ui/button/*.png -tile 12x -geometry 100x100+4+4 "$tmp/2_ui.png"
tile -label '%t' "$gen"/image/*.png "$gen"/image/ingame_ui/*.png -tile 8x \
    -geometry 150x150+4+4 "$tmp/3_pictures.png"
tile -label '%t' $(find "$work/sheet" -name '*.png' | sort) -tile 20x -geometry 72x72+3+3 \
    "$tmp/4_frames.png"
tile "$gen"/image/gamebg/*.jpg $(ls "$gen"/image/bigmap/map_*0.png | head -5) \
    "$gen/image/stage/tileset.png" -tile 11x -geometry 180x320+4+4 "$tmp/5_backgrounds.png"
montage -background "$bg" "$work"/fonts/*_sample.png -tile 1x -geometry +4+4 "$tmp/6_fonts.png"
convert -background "$bg" "$tmp"/[1-6]_*.png -gravity west -append "$out"
echo "contact sheet: $out"
