#!/usr/bin/env bash
# A text of 40,000 characters in k208.dat, beyond the edit field's own limit of some
# 30,000: the palette shows it whole, and keys typed at its end (XTest through xdotool)
# reach k208.dat, as do deletions.
#
#   long_text_e2e.sh WINE_RUN K208Z_EXE
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 WINE_RUN K208Z_EXE" >&2
  exit 2
fi
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_enter "$2=k208z.exe"

long=$(head -c 40000 /dev/zero | tr '\0' a)
write_cp932 '[Kelvo]k208：文字の作図' '(無指定)' "$long" '(無指定)' '(無指定)' '(無指定)' \
  0 0 0 0 0 100 'C:\WINDOWS\NOTEPAD.EXE' >k208.dat
# Low on the screen, away from where other programs' windows open.
write_cp932 100 850 300 200 0 0 0 0 0 0 >k208z.dat

e2e_start_palette
e2e_wait_palette_window

text_is() { [ "$(settings_text | sed -n 3p)" = "$1" ]; }
text_length() { settings_text | sed -n 3p | tr -d '\n' | wc -c; }

click ComboBox2
xdotool key End
xdotool type --delay 40 'xyz'
wait_for 5000 text_is "${long}xyz" ||
  fail "typing at the end of 40,000 characters did not reach k208.dat ($(text_length) there)"
echo "typed at the end of 40,000 characters"

xdotool key BackSpace BackSpace
wait_for 5000 text_is "${long}x" ||
  fail "deleting at the end of the long text did not reach k208.dat ($(text_length) there)"
echo "deleted at the end of it"

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
echo "PASS"
