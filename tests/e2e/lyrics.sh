#!/usr/bin/env bash
# Desktop lyrics over the playing player under Xvfb, with a compositor as on a desktop, on a
# light skin and on a dark one. For each: the lyrics window lies above the player and shows the
# words in the skin's text colour with the sung part in its accent colour; the screenshots are
# kept, and the exit saves the lyrics' state in a section of their own. With a compositor the
# lyrics window stays translucent, not shaped to its words.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

e2e_start_desktop
# Translucent windows look as on a desktop only with a compositor.
xcompmgr >"$E2E_ROOT/xcompmgr.log" 2>&1 &
e2e_track_pid $!

# The colour a skin gives to one selector's text.
skin_colour() {
  sed -n "/^$2 {/,/}/s/.*[^-]color: *\(#[0-9a-fA-F]*\).*/\1/p" "$1" | head -n 1
}

# Pixels of the PNG $1 within 40 of the colour $2 (#rrggbb) in each channel.
count_colour() {
  local r=$((16#${2:1:2})) g=$((16#${2:3:2})) b=$((16#${2:5:2}))
  convert "$1" -alpha off -depth 8 txt:- | awk -v r="$r" -v g="$g" -v b="$b" '
    function abs(v) { return v < 0 ? -v : v }
    /^[0-9]/ {
      s = $2
      gsub(/[()]/, "", s)
      split(s, c, ",")
      if (abs(c[1] - r) < 40 && abs(c[2] - g) < 40 && abs(c[3] - b) < 40) n++
    }
    END { print n + 0 }'
}

unshaped() {
  xwininfo -shape -id "$1" | grep -q 'No window shape defined'
}

run_skin() {
  local skin=$1 name=$2 text fill wid lyrics_wid crop n_text n_fill stack app_dir app_pid status
  app_dir=$(e2e_install_copy "$build_dir")
  # The player starts on science.she; this copy's is the skin under test.
  [ "$skin" = science.she ] || cp "$app_dir/Skin/$skin" "$app_dir/Skin/science.she"
  text=$(skin_colour "$app_dir/Skin/$skin" CScrollStatic)
  fill=$(skin_colour "$app_dir/Skin/$skin" 'QLabel#timeLabel')
  [ -n "$text" ] && [ -n "$fill" ] || { echo "no colours in $skin"; exit 1; }

  local song="$app_dir/青花瓷.mp3"
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=15" -ac 2 \
    -c:a libmp3lame -b:a 128k "$song"
  # Word times on the line sung at the screenshot, so it shows both colours.
  cat >"$app_dir/青花瓷.lrc" <<'LRC'
[ti:青花瓷]
[ar:周杰伦]
[00:00.30]素胚勾勒出青花笔锋浓转淡
[00:02.00]<00:02.00>瓶<00:02.40>身<00:02.80>描<00:03.20>绘<00:03.60>的<00:04.00>牡<00:04.40>丹<00:04.80>一<00:05.20>如<00:05.60>你<00:06.00>初<00:06.40>妆<00:06.80>
[00:07.00]冉冉檀香透过窗心事我了然
[00:10.00]宣纸上走笔至此搁一半
LRC
  # Over the lower half of the player, which the window centres on the 1024x768 screen.
  printf '[configuration]\nVolume=1000\nLastSong=%s\nLastSongFunctional=1\nAnimated=0\nDelays=100\n\n[lyrics]\nShow=1\nX=180\nY=390\nSize=34\nLocked=0\n' \
    "$song" >"$app_dir/lanxiu.ini"

  "$app_dir/sonvira" >"$artifacts/lyrics-$name.log" 2>&1 &
  app_pid=$!
  e2e_track_pid "$app_pid"
  wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "no player window"; cat "$artifacts/lyrics-$name.log"; exit 1; }
  lyrics_wid=$(e2e_wait_window "桌面歌词") || { echo "no desktop lyrics"; cat "$artifacts/lyrics-$name.log"; exit 1; }
  e2e_mpris_expect Playing || { echo "the song did not start"; cat "$artifacts/lyrics-$name.log"; exit 1; }
  # Into the second line, about half of its words sung: past its first steps of fill, and with
  # three seconds of the line left for a late screenshot on a busy machine.
  e2e_mpris_wait_position 3500000 || { echo "the song did not reach 3.5 s"; cat "$artifacts/lyrics-$name.log"; exit 1; }
  import -window root "$artifacts/lyrics-$name.png"

  eval "$(xdotool getwindowgeometry --shell "$lyrics_wid")"
  crop="$artifacts/lyrics-$name-window.png"
  convert "$artifacts/lyrics-$name.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$crop"
  n_text=$(count_colour "$crop" "$text")
  n_fill=$(count_colour "$crop" "$fill")
  echo "$name ($skin): $n_text pixels of the text colour $text, $n_fill of the sung colour $fill"
  [ "$n_text" -gt 200 ] || { echo "the words are not in the skin's text colour"; exit 1; }
  [ "$n_fill" -gt 200 ] || { echo "no sung part in the skin's accent colour"; exit 1; }
  # The root's children are listed top first: the lyrics above the player.
  stack=$(xwininfo -root -children | grep -o '"澜岫音乐伴侣"\|"桌面歌词"' | head -n 1)
  [ "$stack" = '"桌面歌词"' ] || { echo "the desktop lyrics are not above the player"; exit 1; }
  # The compositor blends the translucent window: it is not shaped to its words.
  e2e_wait_for 10 unshaped "$lyrics_wid" || { echo "the desktop lyrics are shaped under a compositor"; exit 1; }

  e2e_press_key "$wid" Escape
  e2e_expect_clean_exit "$app_pid" "the player did not close on Escape" "$artifacts/lyrics-$name.log" || exit 1
  head -n 1 "$app_dir/lanxiu.ini" | grep -qx '\[configuration\]' || { echo "the player's section is no longer first"; exit 1; }
  grep -q '^Show=1$' "$app_dir/lanxiu.ini" || { echo "the lyrics' state was not saved"; cat "$app_dir/lanxiu.ini"; exit 1; }
}

run_skin science.she light
run_skin longhorn.she dark
echo "lyrics: desktop lyrics shown over the player on a light and a dark skin, screenshots in $artifacts"
