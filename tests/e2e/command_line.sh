#!/usr/bin/env bash
# --help and --version print and end without a display, a bus or a file written; an unknown
# option is refused on the error output with status 2, and the window never opens for it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
before=$(ls -A "$app_dir")
fail() {
  echo "FAIL: $*"
  exit 1
}
# No DISPLAY (lib.sh unsets it): a program that tried to open its window would abort.
run() {
  status=0
  "$app_dir/sonvira" "$@" >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || status=$?
}

run --help
[ "$status" = 0 ] || fail "--help ended with $status: $(cat "$E2E_ROOT/err")"
grep -q '^Usage: sonvira' "$E2E_ROOT/out" || fail "--help printed no usage"
grep -q '^用法：sonvira' "$E2E_ROOT/out" || fail "--help printed no Chinese usage"
[ ! -s "$E2E_ROOT/err" ] || fail "--help wrote to the error output: $(cat "$E2E_ROOT/err")"

run --version
[ "$status" = 0 ] || fail "--version ended with $status"
grep -Eq '^sonvira \(澜岫音乐伴侣\) [0-9]+\.[0-9]+' "$E2E_ROOT/out" || fail "--version printed: $(cat "$E2E_ROOT/out")"

run --no-such-option "$app_dir/sonvira"
[ "$status" = 2 ] || fail "an unknown option ended with $status, not 2"
grep -q '“--no-such-option”' "$E2E_ROOT/err" || fail "the refusal does not name the option: $(cat "$E2E_ROOT/err")"
[ ! -s "$E2E_ROOT/out" ] || fail "the refusal went to the standard output"

[ "$(ls -A "$app_dir")" = "$before" ] || fail "files were written beside the program: $(ls -A "$app_dir")"
[ ! -e "$XDG_CONFIG_HOME/sonvira" ] || fail "the configuration folder was touched"
echo "command line: --help and --version print and end; an unknown option is refused"
