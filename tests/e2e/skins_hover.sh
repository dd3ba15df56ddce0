#!/usr/bin/env bash
# Readable on every skin: for each of the eight skins the pointer passes over the scrolling title
# and leaves it for the window's background, and the same for the About box's link; the screen
# (skin-<name>.png, skin-<name>-about.png) must then show both texts in the skin's own text
# colour, not in black, and no longer in the hover red.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

e2e_start_x
e2e_start_bus
app_dir=
app_pid=

# Pixels of the region WxH+X+Y of a screenshot whose colour lies near #rrggbb (text edges are
# smoothed, so only the strokes' cores are counted).
pixels_near() {
  local hex=${3#\#}
  convert "$1" -crop "$2" +repage -depth 8 txt:- | awk -v r=$((16#${hex:0:2})) \
    -v g=$((16#${hex:2:2})) -v b=$((16#${hex:4:2})) -F'[(),]' '
    NR > 1 { d = ($3 - r) ^ 2 + ($4 - g) ^ 2 + ($5 - b) ^ 2; if (d < 40 ^ 2) n++ }
    END { print n + 0 }'
}

# Checks the label region of a screenshot shows the skin's colour and no hover red.
expect_own_colour() {
  local shot=$1 region=$2 colour=$3 what=$4 own red
  own=$(pixels_near "$shot" "$region" "$colour")
  red=$(pixels_near "$shot" "$region" '#ff0000')
  if [ "$own" -lt 15 ] || [ "$red" -gt 5 ]; then
    echo "$what: $own pixels in the skin's $colour, $red in red ($shot)"
    return 1
  fi
}

# True once a screenshot shows the region in the hover red.
shows_red() {
  import -window root "$1"
  [ "$(pixels_near "$1" "$2" '#ff0000')" -gt 5 ]
}

# True once a screenshot shows the region in the skin's colour and not in red.
shows_own_colour() {
  import -window root "$1"
  expect_own_colour "$1" "$2" "$colour" "$3" >/dev/null
}

# Moves the pointer onto a label until it shows the hover red, and off it again (window-relative
# points); then the label's region WxH+X+Y (window-relative too) must come back to the skin's
# colour.
hover_and_check() {
  local window=$1 over=$2 off=$3 size=$4 at=$5 shot=$6 what=$7 region
  eval "$(xdotool getwindowgeometry --shell "$window")"
  region=$size+$((X + ${at% *}))+$((Y + ${at#* }))
  xdotool mousemove $((X + ${over% *})) $((Y + ${over#* }))
  e2e_wait_for 10 shows_red "$shot" "$region" || { echo "$what: no hover red ($shot)"; return 1; }
  xdotool mousemove $((X + ${off% *})) $((Y + ${off#* }))
  e2e_wait_for 10 shows_own_colour "$shot" "$region" "$what" ||
    expect_own_colour "$shot" "$region" "$colour" "$what"
}

failed=0
for skin in longhorn pixos skinh itunes wish skinhs vista science; do
  colour=$(awk '/^CScrollStatic/ {on = 1} on && /color:/ {gsub(/[ ;]|color:/, ""); print; exit}' \
    "$build_dir/Skin/$skin.she")
  app_dir=$(e2e_install_copy "$build_dir")
  cp "$build_dir/Skin/$skin.she" "$app_dir/Skin/science.she"
  export HOME=$app_dir XDG_CONFIG_HOME=$app_dir/.config
  "$app_dir/sonvira" >"$artifacts/skin-$skin.log" 2>&1 &
  app_pid=$!
  e2e_track_pid "$app_pid"
  wid=$(e2e_wait_window '^澜岫音乐伴侣$') || { echo "$skin: no player window"; exit 1; }
  # The title (dialog units 4,8 76x12, times 1.5), then the background's top right corner.
  hover_and_check "$wid" "20 20" "386 3" 114x18 "6 12" "$artifacts/skin-$skin.png" \
    "$skin title" || failed=1

  e2e_press_key "$wid" F1
  about=$(e2e_wait_window '^关于 澜岫音乐伴侣$') || { echo "$skin: no About box"; exit 1; }
  # The link (8,45 252x8), then the box's background below the author line.
  hover_and_check "$about" "40 72" "300 50" 378x12 "12 67" "$artifacts/skin-$skin-about.png" \
    "$skin About link" || failed=1
  e2e_press_key "$about" Escape
  e2e_wait_gone '^关于 澜岫音乐伴侣$'
  e2e_press_key "$wid" Escape
  e2e_expect_clean_exit "$app_pid" "$skin: the player did not close on Escape" "$artifacts/skin-$skin.log" || exit 1
  rm -rf "$app_dir"
  app_dir=
done
[ "$failed" -eq 0 ] || exit 1
echo "skins_hover: title and About link in each skin's own colour after a hover; screenshots in $artifacts"
