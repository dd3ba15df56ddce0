#!/usr/bin/env bash
# Draws the player's icons and bitmaps with ImageMagick into res/icons:
#   138 program icon, 159 its swung animation frame (tray), 139-146 skin thumbnails,
#   148/149 the skin list's button in its normal and hot look.
# The PNGs are committed; run this again only to change the artwork.
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/res/icons
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Round teal badge with a white pair of beamed notes; the second frame tilts the notes.
convert -size 64x64 radial-gradient:'#7fe0ee'-'#0a5f8f' -distort SRT '0.9 0' \
  \( -size 64x64 xc:black -fill white -draw "circle 32,32 32,2" \) \
  -alpha off -compose CopyOpacity -composite \
  -fill none -stroke '#e8fbff' -strokewidth 2 -draw "circle 32,32 32,3" "$tmp/badge.png"
convert -size 64x64 xc:none -fill white -stroke none \
  -draw "ellipse 22,45 7,5 0,360" -draw "ellipse 42,41 7,5 0,360" \
  -draw "rectangle 26,17 29,45" -draw "rectangle 46,13 49,41" \
  -draw "polygon 26,17 49,11 49,18 26,24" "$tmp/note.png"
convert "$tmp/note.png" -background none -distort SRT '32,40 1 22' "$tmp/note_swung.png"
convert "$tmp/badge.png" "$tmp/note.png" -composite -depth 8 "$out/138.png"
convert "$tmp/badge.png" "$tmp/note_swung.png" -composite -depth 8 "$out/159.png"

# A tiny window in the skin's colours: id, accent (frame and caption), body, buttons, rows.
thumb() {
  convert -size 32x31 xc:none \
    -fill "$3" -stroke "$2" -strokewidth 1 -draw "roundrectangle 1,1 30,29 4,4" \
    -stroke none -fill "$2" -draw "roundrectangle 1,1 30,9 4,4" -draw "rectangle 1,6 30,9" \
    -fill "$4" -draw "roundrectangle 4,12 13,17 1,1" -draw "roundrectangle 16,12 27,17 1,1" \
    -fill "$5" -draw "rectangle 4,20 27,21" -draw "rectangle 4,24 27,25" \
    -depth 8 "$out/$1.png"
}
thumb 139 '#0b0b0b' '#2b2b2b' '#19b4ff' '#555555' # 酷炫黑色
thumb 140 '#5fb6e6' '#eaf6fd' '#9fd4f3' '#bde3f8' # 浅蓝风韵
thumb 141 '#1f4f9a' '#dce7f5' '#3a72c4' '#9bb7df' # 蓝色经典
thumb 142 '#9da3aa' '#f6f6f7' '#d4d7db' '#c9ccd0' # 苹果之恋
thumb 143 '#3a261a' '#5a4030' '#c8944f' '#7d5b43' # 玄秘之棕
thumb 144 '#e0528f' '#fff0f6' '#f7a3c7' '#f9c6dc' # 粉色涂鸦
thumb 145 '#4f5b66' '#c5ccd3' '#8d99a4' '#e6eaee' # 金属光泽
thumb 146 '#00a29a' '#f3fbfb' '#ff7a2f' '#9fdcd8' # 潮流动感

# The list item's 74x26 button: id, gradient top and bottom, border, text.
button() {
  convert -size 74x26 gradient:"$2"-"$3" \
    -fill none -stroke "$4" -strokewidth 1 -draw "roundrectangle 0,0 73,25 4,4" \
    -stroke none -fill "$5" -font "$font" -pointsize 13 -gravity center -annotate +0+0 '应用' \
    -type TrueColor -depth 8 "$out/$1.png"
}
button 148 '#fbfcfd' '#dde6ee' '#9fb3c4' '#2e86d0'
button 149 '#e9f5ff' '#b5dcf7' '#2e86d0' '#134f86'

# Small arrows for the skins' scroll bars and spin buttons: a dark and a light tone.
arrow() {
  local points
  case $1 in
    up) points="4,1 8,7 0,7" ;;
    down) points="0,1 8,1 4,7" ;;
    left) points="1,4 7,0 7,8" ;;
    right) points="1,0 7,4 1,8" ;;
  esac
  convert -size 9x9 xc:none -fill "$3" -stroke none -draw "polygon $points" -depth 8 \
    "$out/arrow-$1-$2.png"
}
for direction in up down left right; do
  arrow "$direction" dark '#3a3a3a'
  arrow "$direction" light '#f2f2f2'
done

# The tick of a ticked check box, in the same two tones.
check() {
  convert -size 11x11 xc:none -fill none -stroke "$2" -strokewidth 2 \
    -draw "polyline 1.5,5.5 4.5,8.5 9.5,2.5" -depth 8 "$out/check-$1.png"
}
check dark '#2a2a2a'
check light '#f4f4f4'

# No time stamps or profiles, so a rerun without changes leaves the files as they were.
mogrify -strip -define png:exclude-chunks=date,time "$out"/*.png
