#!/usr/bin/env bash
# What a desktop and a software centre read of the player, as the build makes it: the desktop
# entry passes desktop-file-validate, the AppStream metadata passes appstreamcli's check without
# the network, and the manual page renders without a complaint of man's, in Chinese and English.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"
res=$build_dir/res

fail() {
  echo "FAIL: $*"
  exit 1
}
desktop-file-validate "$res/sonvira.desktop" || fail "the desktop entry is not valid"
metainfo=$(ls "$res"/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" >"$E2E_ROOT/as.txt" 2>&1 ||
  { cat "$E2E_ROOT/as.txt"; fail "the AppStream metadata is not valid"; }
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no content rating"
grep -q '<name xml:lang="zh-CN">' "$metainfo" || fail "no Chinese name"
grep -q '<summary xml:lang="zh-CN">' "$metainfo" || fail "no Chinese summary"
grep -q '<p xml:lang="zh-CN">' "$metainfo" || fail "no Chinese description"

for width in 80 60; do
  LC_ALL=C.UTF-8 MANWIDTH=$width man --warnings -E UTF-8 -l "$res/sonvira.1.gz" \
    >"$E2E_ROOT/man.txt" 2>"$E2E_ROOT/man.err" || fail "man could not render the manual page"
  [ ! -s "$E2E_ROOT/man.err" ] || { cat "$E2E_ROOT/man.err"; fail "man complains at $width columns"; }
done
grep -q '^ENGLISH' "$E2E_ROOT/man.txt" || fail "no English section in the manual page"
grep -q 'lanxiu.ini' "$E2E_ROOT/man.txt" || fail "the manual page does not name the settings file"
echo "metadata: desktop entry, AppStream metadata and manual page pass their checks"
