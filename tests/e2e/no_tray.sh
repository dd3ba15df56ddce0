#!/usr/bin/env bash
# A desktop without a notification area, in Chinese all the way:
#   - a last song that cannot be opened at start-up shows the "ERROR" box with Qt's own button
#     in Chinese (no-tray-error.png);
#   - the open-file dialog is found by its Chinese title; it starts in the working folder,
#     whose names in GBK bytes it shows readable (no-tray-file-dialog.png and its -crop);
#   - the window's background menu holds the tray menu's items (no-tray-menu.png); its 配置...
#     opens the configuration (no-tray-config.png) and its 退出 ends the player cleanly.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
export HOME=$app_dir XDG_CONFIG_HOME=$app_dir/.config LANG=C.UTF-8 LC_ALL=C.UTF-8
e2e_start_x
e2e_start_bus
app_pid=
log=$artifacts/no-tray.log

printf '[configuration]\nLastSong=%s\nLastSongFunctional=1\n' "$app_dir/不在了.mp3" >"$app_dir/lanxiu.ini"

# The working folder: a song and a folder named in GBK bytes (爱你.mp3, 音乐), one in UTF-8, and
# a file that is no music.
music=$app_dir/music
mkdir -p "$music/$(printf '\xd2\xf4\xc0\xd6')"
: >"$music/$(printf '\xb0\xae\xc4\xe3.mp3')"
: >"$music/晨曦 - 山间小路.MP3"
: >"$music/notes.txt"
cd "$music"

shot() {
  sleep 0.5
  import -window root "$artifacts/$1.png"
}

"$app_dir/sonvira" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"

# The system locale is C: the Chinese texts come from the translations the player loads.
error=$(e2e_wait_window '^ERROR$') || { echo "no ERROR box for the missing last song"; cat "$log"; exit 1; }
shot no-tray-error
e2e_press_key "$error" Return
e2e_wait_gone '^ERROR$'

main=$(e2e_wait_window '^澜岫音乐伴侣$') || { echo "no player window"; cat "$log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
# The title (dialog units 4,8 76x12, times 1.5) opens a file.
xdotool mousemove $((X + 20)) $((Y + 20)) click 1
dialog=$(e2e_wait_window '^打开$') || {
  echo "no open-file dialog titled 打开 (Qt's own texts are not in Chinese)"
  xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null || true
  exit 1
}
shot no-tray-file-dialog
import -window "$dialog" "$artifacts/no-tray-file-dialog-crop.png"
e2e_press_key "$dialog" Escape
e2e_wait_gone '^打开$'

# The background's top right corner, beside the two hover labels.
background_menu() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 386)) $((Y + 3)) click 3
  e2e_wait_popup "$app_pid" >/dev/null || { echo "no background menu"; exit 1; }
}
background_menu
shot no-tray-menu
# 关于澜岫音乐伴侣, 皮肤, 配置...
xdotool key Down Down Down Return
config=$(e2e_wait_window '^配置$') || { echo "配置... on the background menu opened nothing"; exit 1; }
shot no-tray-config
e2e_press_key "$config" Escape
e2e_wait_gone '^配置$'

background_menu
xdotool key Up Return # 退出, the last item
e2e_expect_clean_exit "$app_pid" "退出 on the background menu did not end the player" "$log" || exit 1
[ -f "$app_dir/Default.xpl" ] || { echo "the playlist was not saved at exit"; exit 1; }
echo "no_tray: ERROR box, file dialog 打开, background menu with 配置... and 退出; screenshots in $artifacts"
