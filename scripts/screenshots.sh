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

if [ -z "${SONVIRA_SHOTS_DISPLAY_READY:-}" ]; then
  exec env SONVIRA_SHOTS_DISPLAY_READY=1 xvfb-run -a -s '-screen 0 1024x768x24 -noreset' \
    bash "$0" "$build" "$out"
fi

for tool in trayer xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/sonvira-shots.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
  --transparent false --tint 0x404040 >/dev/null 2>&1 &
pids+=($!)
sleep 1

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

wait_window() {
  local name=$1 id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named $name" >&2
  return 1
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
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the $name dialog did not close" >&2
  return 1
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

# Right click on the player's icon in the tray: the small window of its class.
tray_menu() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^sonvira$' 2>/dev/null); do
    geometry "$id"
    if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ]; then
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
      return 0
    fi
  done
  echo "no tray icon" >&2
  return 1
}

run_skin() {
  local skin=$1 full=${2:-} dir pid main dialog
  dir=$(install_player "$skin")
  (cd "$dir" && exec ./sonvira >"$out/$skin.log" 2>&1) &
  pid=$!
  pids+=("$pid")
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
  sleep 0.5
  shot "$skin-tray-menu"
  xdotool key Down Down Return
  dialog=$(wait_window '配置')
  sleep 0.3
  click_in "$dialog" 18 60 # "托盘动画" ticked
  shot "$skin-config" "$dialog"
  close_dialog '配置'

  # Out through the tray menu's exit.
  tray_menu
  sleep 0.5
  xdotool key Up Return
  local status=0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$skin: the player did not end from the tray menu" >&2
    kill "$pid"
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
