#!/usr/bin/env bash
# The tray on a StatusNotifierItem panel: a stand-in watcher on a private session bus sees the
# player's icon register, the icon offers the player's menu over com.canonical.dbusmenu (the
# panel shows it, the player pops up nothing of its own), and the panel's clicks on its items
# open the About box and end the player.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"
watcher_bin=$3

app_dir=$(e2e_install_copy "$build_dir")
export HOME=$app_dir XDG_CONFIG_HOME=$app_dir/.config QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
e2e_start_x
e2e_start_bus
watcher_pid=
app_pid=
log=$artifacts/sni_tray.log
: >"$log"

items=$app_dir/watcher.out
"$watcher_bin" >"$items" 2>>"$log" &
watcher_pid=$!
e2e_track_pid "$watcher_pid"
for _ in $(seq 1 50); do grep -q '^ready' "$items" && break; sleep 0.1; done
grep -q '^ready' "$items" || { echo "the watcher did not start"; cat "$log"; exit 1; }

"$app_dir/sonvira" >>"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
for _ in $(seq 1 100); do grep -q '^item ' "$items" && break; sleep 0.1; done
grep -q '^item ' "$items" || { echo "no StatusNotifierItem registered"; cat "$log"; exit 1; }
read -r _ service item_path < <(grep -m1 '^item ' "$items")

property() {
  dbus-send --session --print-reply=literal --dest="$service" "$item_path" \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$1"
}
menu_path=$(property Menu | awk '{print $NF}')
if [ -z "$menu_path" ] || [ "$menu_path" = /NO_DBUSMENU ]; then
  echo "the icon offers no menu (Menu = '$menu_path'): the panel would show nothing"
  exit 1
fi

# "id label" of each item of the menu, in order ("id -" for a separator).
layout=$(dbus-send --session --print-reply --dest="$service" "$menu_path" \
  com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:)
entries=$(printf '%s\n' "$layout" | awk '
  /^ *int32 / { id = $2 }
  /string "label"/ { want = 1; next }
  want && /string "/ { sub(/^.*string "/, ""); sub(/"$/, ""); print id, $0; want = 0 }
  /string "separator"/ { print id, "-" }')
labels=$(printf '%s\n' "$entries" | awk '{print $2}' | paste -sd ' ')
expected='皮肤 配置... 音效... 桌面歌词 - 关于 退出'
if [ "$labels" != "$expected" ]; then
  echo "the handed menu reads '$labels', expected '$expected'"
  exit 1
fi
id_of() { printf '%s\n' "$entries" | awk -v l="$1" '$2 == l {print $1}'; }
click() {
  dbus-send --session --print-reply --dest="$service" "$menu_path" com.canonical.dbusmenu.Event \
    "int32:$(id_of "$1")" string:clicked variant:int32:0 uint32:0 >/dev/null
}

main=$(e2e_wait_window '^澜岫音乐伴侣$') || { echo "no player window"; cat "$log"; exit 1; }
click 关于
about=$(e2e_wait_window '^关于 澜岫音乐伴侣$') || { echo "关于 from the panel opened nothing"; exit 1; }
sleep 0.5
import -window root "$artifacts/sni-about.png"
e2e_press_key "$about" Escape
e2e_wait_gone '^关于 澜岫音乐伴侣$'

click 退出
e2e_expect_clean_exit "$app_pid" "退出 from the panel did not end the player" "$log" || exit 1
[ -f "$app_dir/lanxiu.ini" ] || { echo "settings were not saved at exit"; exit 1; }
echo "sni_tray: icon registered at $service$item_path, menu $menu_path reads: $labels; 关于 and 退出 work"
