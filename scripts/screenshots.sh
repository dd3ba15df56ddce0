#!/usr/bin/env bash
# Screenshots of the real player under Xvfb, for looking at the skins:
#   <skin>-main.png     the player window in each skin (a filled playlist, a selected row, both
#                       hover labels showing)
#   <skin>-compact.png  the compact window
#   science-skins.png, science-skins-hot.png, science-skins-chosen.png
#                       the skin dialog, its button under the pointer, and the look just after
#                       choosing "酷炫黑色" in it
#   <skin>-tray-menu.png, <skin>-config.png
#                       the tray menu and the configuration dialog reached from it
# A small tray (trayer) stands in for the desktop's panel so the real tray icon is used.
# Each PNG is the whole screen; *-crop.png files hold just the window or dialog of interest.
#
#   scripts/screenshots.sh [build dir] [output dir]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb trayer xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup installs it)" >&2; exit 1; }
done

# A private X server, bus, home and XDG folders; everything started here ends at exit.
source "$here/../tests/e2e/lib.sh"
e2e_start_x
e2e_start_bus
work=$E2E_ROOT

trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
  --transparent false --tint 0x404040 >/dev/null 2>&1 &
e2e_track_pid $!
tray_docked() { xdotool search --onlyvisible --class '^trayer$' >/dev/null 2>&1; }
e2e_wait_for 30 tray_docked || { echo "the tray did not start" >&2; exit 1; }

# A few song files, so the playlist has rows to show.
music="$work/音乐"
mkdir -p "$music"
songs=("$music/晨曦 - 山间小路.mp3" "$music/Blue Horizon.wav" "$music/夜曲（现场版）.wma"
  "$music/雨后的街道.mp3" "$music/Ocean Drive - Remastered.mp3")
for song in "${songs[@]}"; do : >"$song"; done

# Default.xpl: little-endian 32-bit count, then each path after a one-byte length.
write_playlist() {
  local file=$1 path len
  shift
  printf "\\x$(printf %02x $#)\\x00\\x00\\x00" >"$file"
  for path in "$@"; do
    len=$(printf %s "$path" | wc -c)
    printf "\\x$(printf %02x "$len")" >>"$file"
    printf %s "$path" >>"$file"
  done
}

# Copies the player with the given skin in place of the start-up skin.
install_player() {
  local skin=$1 dir="$work/player-$1"
  mkdir -p "$dir"
  cp "$build/sonvira" "$dir/"
  cp "$build"/*.so "$dir/" 2>/dev/null || true
  cp -r "$build/Skin" "$dir/"
  cp "$build/Skin/$skin.she" "$dir/Skin/science.she"
  write_playlist "$dir/Default.xpl" "${songs[@]}"
  echo "$dir"
}

# The newest visible window named exactly $1.
newest_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$id" ] && echo "$id"
}
wait_window() {
  e2e_wait_for 30 newest_window "$1" || { echo "no window named $1" >&2; return 1; }
}

# Sets X, Y, WIDTH, HEIGHT for a window.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# Escape on a dialog, once; waits until it has gone (a second Escape would end the player).
close_dialog() {
  local name=$1 id
  id=$(wait_window "$name")
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key Escape
  e2e_wait_for 30 window_gone "$name" || { echo "the $name dialog did not close" >&2; return 1; }
}
window_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

shot() {
  local name=$1 window=${2:-}
  sleep 0.4
  import -window root "$out/$name.png"
  if [ -n "$window" ]; then
    geometry "$window"
    convert "$out/$name.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$name-crop.png"
  fi
}

# Clicks at a point given in the window's own coordinates.
click_in() {
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click "${4:-1}"
}
move_in() {
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3))
}

# The player's icon in the tray: the small window of its class.
tray_icon() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^sonvira$' 2>/dev/null); do
    geometry "$id"
    if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
visible_windows() {
  xdotool search --onlyvisible --classname '^sonvira$' 2>/dev/null | wc -l
}
more_windows_than() {
  [ "$(visible_windows)" -gt "$1" ]
}

# Right click on the player's icon in the tray; waits for the menu to show.
tray_menu() {
  local id before
  id=$(e2e_wait_for 30 tray_icon) || { echo "no tray icon" >&2; return 1; }
  before=$(visible_windows)
  geometry "$id"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  e2e_wait_for 30 more_windows_than "$before" || { echo "no tray menu" >&2; return 1; }
}

run_skin() {
  local skin=$1 full=${2:-} dir pid main dialog
  dir=$(install_player "$skin")
  (cd "$dir" && exec ./sonvira >"$out/$skin.log" 2>&1) &
  pid=$!
  e2e_track_pid "$pid"
  main=$(wait_window '澜岫音乐伴侣')
  sleep 0.5
  # A row selected, then the pointer over both hover labels (template positions x 1.5).
  click_in "$main" 200 150
  move_in "$main" 294 9
  move_in "$main" 349 9
  shot "$skin-main" "$main"

  if [ -n "$full" ]; then
    click_in "$main" 349 9
    dialog=$(wait_window '皮肤')
    shot "$skin-skins" "$dialog"
    # Over the first item's button: its hot look.
    geometry "$dialog"
    local list_right=$((2 + 279 - 2 - 15))
    move_in "$dialog" $((list_right - 80 + 37)) $((29 + 1 + 15 + 13))
    shot "$skin-skins-hot" "$dialog"
    click_in "$dialog" $((list_right - 80 + 37)) $((29 + 1 + 15 + 13))
    shot "$skin-skins-chosen"
    close_dialog '皮肤'
  fi

  # The compact window, then back.
  click_in "$main" 345 72
  shot "$skin-compact" "$main"
  click_in "$main" 345 72

  tray_menu
  shot "$skin-tray-menu"
  xdotool key Down Down Return
  dialog=$(wait_window '配置')
  sleep 0.3
  click_in "$dialog" 18 60 # "托盘动画" ticked
  shot "$skin-config" "$dialog"
  close_dialog '配置'

  # Out through the tray menu's exit.
  tray_menu
  xdotool key Up Return
  local status=0
  if ! e2e_wait_exit "$pid"; then
    echo "$skin: the player did not end from the tray menu" >&2
    e2e_stop "$pid"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || echo "$skin: the player ended with status $status" >&2
  [ -f "$dir/lanxiu.ini" ] || echo "$skin: no settings written at the end" >&2
}

run_skin science full
for skin in longhorn pixos skinh itunes wish skinhs vista; do
  run_skin "$skin"
done
echo "screenshots in $out"
