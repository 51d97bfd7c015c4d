#!/usr/bin/env bash
# What the windows show at the screen's DPI (96 here; dpi_e2e.sh runs at 144), read from
# outside while real input drives them:
#   1. a click on the base-point list drops all nine positions at once: its list shows
#      nine items, none behind a scroll bar;
#   2. the settings dialog opened with Alt+S shows its six tabs at once, in one row,
#      without scroll arrows, each inside the strip.
#
#   windows_whole_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 3 "WINE_RUN K208Z_EXE PROBE_EXE" "$@"
e2e_init "$1" "$3"
e2e_enter "$2=k208z.exe"

e2e_open_palette

# ---- 1. The base points ----

dropped_list() { probe top | awk '/ class=ComboLBox /' | field hwnd | head -n 1; }
list_dropped() { [ -n "$(dropped_list)" ]; }
list_closed() { [ -z "$(dropped_list)" ]; }
x_focus "$palette"
click ComboBox5
wait_for 10000 list_dropped || fail "a click on the base-point list dropped nothing"
shown=$(probe list "$(dropped_list)")
[ "$(field count <<<"$shown")" = 9 ] || fail "the base-point list holds: $shown"
[ "$(field shown <<<"$shown") $(field top <<<"$shown") $(field vscroll <<<"$shown")" = "9 0 0" ] ||
  fail "the dropped base-point list does not show all nine at once: $shown"
echo "the base-point list drops all nine positions: $shown"
keys Escape
wait_for 10000 list_closed || fail "Esc left the base-point list dropped"

# ---- 2. The dialog's tabs ----

dialog_shown() { [ -n "$(dialog_hwnd)" ]; }
x_focus "$palette"
keys alt+s
wait_for 10000 dialog_shown || fail "Alt+S did not open the settings dialog"
cut=$(tabs_whole "$(dialog_hwnd)")
[ -z "$cut" ] || fail "the dialog's tabs at 96 DPI: $cut"
echo "the dialog shows its six tabs at once"
