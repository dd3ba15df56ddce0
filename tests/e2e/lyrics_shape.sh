#!/usr/bin/env bash
# Desktop lyrics where no compositing manager runs: the lyrics window over the player is shaped
# to its words, so the player shows through between them, not behind a black box. A helper
# stands in for a compositor by owning the selection _NET_WM_CM_S0; as it takes the selection
# the window becomes a plain translucent box (the compositor blends it), and as it gives it up,
# or ends, the window is shaped again. The screenshot without a compositor is kept.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"
cm_owner=$3

e2e_start_desktop
app_dir=$(e2e_install_copy "$build_dir")
log=$artifacts/lyrics-shape.log

song="$app_dir/青花瓷.mp3"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=30" -ac 2 \
  -c:a libmp3lame -b:a 128k "$song"
cat >"$app_dir/青花瓷.lrc" <<'LRC'
[ti:青花瓷]
[ar:周杰伦]
[00:00.30]素胚勾勒出青花笔锋浓转淡
[00:10.00]瓶身描绘的牡丹一如你初妆
[00:20.00]冉冉檀香透过窗心事我了然
LRC
# Over the lower half of the player, which the window centres on the 1024x768 screen.
printf '[configuration]\nVolume=1000\nLastSong=%s\nLastSongFunctional=1\nAnimated=0\nDelays=100\n\n[lyrics]\nShow=1\nX=180\nY=390\nSize=34\nLocked=0\n' \
  "$song" >"$app_dir/lanxiu.ini"

# The helper, told what to do through a pipe: it answers each word once the server has done it.
coproc CM { exec "$cm_owner" 2>"$E2E_ROOT/cm_owner.log"; }
cm_pid=$CM_PID
e2e_track_pid "$cm_pid"
cm_do() {
  local answer
  echo "$1" >&"${CM[1]}"
  read -r -t 10 answer <&"${CM[0]}" && [ "$answer" = "$2" ] ||
    { echo "the stand-in compositor did not answer $2"; cat "$E2E_ROOT/cm_owner.log"; exit 1; }
}

"$app_dir/sonvira" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "no player window"; cat "$log"; exit 1; }
lyrics_wid=$(e2e_wait_window "桌面歌词") || { echo "no desktop lyrics"; cat "$log"; exit 1; }
e2e_mpris_expect Playing || { echo "the song did not start"; cat "$log"; exit 1; }
e2e_mpris_wait_position 1000000 || { echo "the song did not reach its first line"; cat "$log"; exit 1; }

# The window has a bounding shape of its own (xwininfo gives its extents), or none.
shaped() {
  xwininfo -shape -id "$lyrics_wid" | grep -q 'Window shape extents:'
}
unshaped() {
  xwininfo -shape -id "$lyrics_wid" | grep -q 'No window shape defined'
}

# The share, in per cent, of black pixels where the lyrics window lies over the player: what
# an unshaped translucent window shows there without a compositor blending it.
black_share() {
  local shot=$E2E_ROOT/shot.png left top right bottom
  import -window root "$shot"
  eval "$(xdotool getwindowgeometry --shell "$lyrics_wid")"
  left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  left=$((X > left ? X : left)) top=$((Y > top ? Y : top))
  right=$((X + WIDTH < right ? X + WIDTH : right)) bottom=$((Y + HEIGHT < bottom ? Y + HEIGHT : bottom))
  [ "$right" -gt $((left + 50)) ] && [ "$bottom" -gt $((top + 30)) ] ||
    { echo "the lyrics window does not lie over the player" >&2; return 1; }
  convert "$shot" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -alpha off \
    -depth 8 txt:- | awk '/^[0-9]/ { n++; if ($3 == "#000000") k++ } END { print int(100 * k / n) }'
  [ -z "${1:-}" ] || cp "$shot" "$1"
}

expect() {
  e2e_wait_for 10 "$1" || { echo "$2"; xwininfo -shape -id "$lyrics_wid"; cat "$log"; exit 1; }
}

expect shaped "without a compositor the lyrics window is not shaped"
share=$(black_share "$artifacts/lyrics-shaped.png")
echo "no compositor: shaped, $share% of the lyrics window's place black"
[ "$share" -lt 10 ] || { echo "the lyrics window covers the player"; exit 1; }

cm_do own owned
expect unshaped "a compositor started, and the lyrics window is still shaped"
share=$(black_share "$artifacts/lyrics-unshaped.png")
echo "a compositor: not shaped, $share% black (no compositor really blends it here)"
[ "$share" -gt 30 ] || { echo "the whole translucent window should be there for the compositor"; exit 1; }

cm_do release released
expect shaped "the compositor gave up, and the lyrics window is not shaped again"

# A compositor that ends (or crashes) leaves the selection without an owner as well.
cm_do own owned
expect unshaped "a compositor started again, and the lyrics window is still shaped"
exec {CM[1]}>&-
e2e_wait_exit "$cm_pid" 10 || { echo "the stand-in compositor did not end"; exit 1; }
expect shaped "the compositor ended, and the lyrics window is not shaped again"
share=$(black_share)
[ "$share" -lt 10 ] || { echo "the lyrics window covers the player again ($share% black)"; exit 1; }

e2e_press_key "$wid" Escape
e2e_expect_clean_exit "$app_pid" "the player did not close on Escape" "$log" || exit 1
echo "lyrics_shape: shaped without a compositor, translucent with one, both ways; screenshot in $artifacts/lyrics-shaped.png"
