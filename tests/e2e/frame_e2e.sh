#!/usr/bin/env bash
# The windows' frames under real mouse input. Without a window manager nothing draws a
# frame on the X display, so this copy of the program (k208frame.exe) runs with Wine
# drawing the frames itself (its "Decorated" setting off), as Windows does:
#   1. a double click on the palette's caption does not maximise it, a drag at its border
#      does not size it;
#   2. a click on the settings dialog's close box closes it as キャンセル does;
#   3. a click on the palette's close box closes it and writes its PresetFile.
#
#   frame_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 3 "WINE_RUN K208Z_EXE PROBE_EXE" "$@"
e2e_init "$1" "$3"
exe=k208frame.exe
e2e_enter "$2=$exe"
LANG=C.UTF-8 "$wine_run" reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" \
  /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 || fail "could not set Wine's Decorated for $exe"

line() { settings_text | sed -n "$1p"; }
# rect HWND: "LEFT TOP WIDTH HEIGHT" of the whole window on the screen.
rect() {
  probe top | awk -v h="hwnd=$1" '$1 == h' |
    awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
           print v["left"], v["top"], v["width"], v["height"] }'
}
# settled HWND: the window stands where it stood a moment ago (a window manager may still
# be placing a window just shown).
settled() {
  local before
  before=$(rect "$1")
  sleep 0.2
  [ "$(rect "$1")" = "$before" ]
}
# close_box HWND: sets point to where the window answers HTCLOSE.
close_box() { point=$(probe titlebar "$1"); }
# click_close HWND: a click where the window answers HTCLOSE, once it has settled (and
# answers it: a window just placed may not yet). The point is taken from the window's
# corner into its X window, which covers the whole window here (Wine draws the frame):
# under a window manager and load, where Wine has the window on the screen can lag where
# X has it, and a point on the screen then misses the box.
# placed_alike HWND XID: Wine has the window where X has its X window (which covers the
# whole window here).
placed_alike() {
  local X Y WIDTH HEIGHT SCREEN WINDOW left top width height
  eval "$(xdotool getwindowgeometry --shell "$2")"
  read -r left top width height <<<"$(rect "$1")"
  [ "$X $Y" = "$left $top" ]
}
click_close() {
  local point left top width height xid X Y WIDTH HEIGHT SCREEN WINDOW
  wait_for 5000 settled "$1" || fail "the window $1 keeps moving"
  # Under a window manager and load, Wine may take a window's place from the wrong one of
  # the notices of its mapping (seen: Wine at 0,0, X at 100,600) and hit-test every click
  # against that place. A move to where X has it makes the window manager tell Wine anew.
  if xid=$(probe xwindow "$1" 2>/dev/null) && [ -n "$xid" ] && ! wait_for 2000 placed_alike "$1" "$xid"; then
    echo "Wine has the window $1 at $(rect "$1"), X at $(xdotool getwindowgeometry "$xid" | tr '\n' ' ')"
    eval "$(xdotool getwindowgeometry --shell "$xid")"
    xdotool windowmove "$xid" "$X" "$Y"
    wait_for 5000 placed_alike "$1" "$xid" || fail "Wine and X keep the window $1 in two places"
  fi
  wait_for 10000 close_box "$1" || fail "the window $1 has no close box"
  read -r left top width height <<<"$(rect "$1")"
  # Active, as a window is that the user reaches for: the click is then the close box's
  # alone, not also the one that activates the window through the window manager.
  x_focus "$1" || fail "the window $1 could not be given the focus"
  if xid=$(probe xwindow "$1" 2>/dev/null) && [ -n "$xid" ]; then
    xdotool mousemove --window "$xid" $(($(field x <<<"$point") - left)) \
      $(($(field y <<<"$point") - top)) click 1
  else
    xdotool mousemove "$(field x <<<"$point")" "$(field y <<<"$point")" click 1
  fi
}
# close_by_box HWND WHAT MS CLOSED_CHECK…: clicks HWND's close box until CLOSED_CHECK
# holds within MS of a click, three times at most: a window manager may move a window
# just shown after it looked settled, and the click then lands where the box was.
close_by_box() {
  local hwnd=$1 what=$2 ms=$3 try
  shift 3
  for try in 1 2 3; do
    click_close "$hwnd"
    wait_for "$ms" "$@" && return 0
    # Gone, but not yet as CLOSED_CHECK sees it: the click did its part.
    probe rect "$hwnd" >/dev/null 2>&1 || { wait_for 10000 "$@" && return 0; }
    echo "a click on the close box of $what did not close it (try $try):" \
      "$(probe state "$hwnd" | tr '\n' ' ') $(probe top | awk -v h="hwnd=$hwnd" '$1 == h')" \
      "close box $(probe titlebar "$hwnd") xwindow $(probe xwindow "$hwnd")" \
      "pointer $(xdotool getmouselocation)"
  done
  fail "a click on the close box did not close $what"
}

write_cp932 100 600 300 200 0 0 0 0 0 0 >"${exe%.exe}.dat"
e2e_start_palette "$dir" "$dir" "$exe"
e2e_wait_palette_window
palette=$(palette_hwnd)
[ -n "$palette" ] || fail "the probe does not see the palette"
read -r left top width height <<<"$(rect "$palette")"
client_top=$(probe top | awk -v h="hwnd=$palette" '$1 == h' | field clienttop)
[ "$client_top" -gt "$top" ] || fail "the palette has no caption of Wine's drawing"

# ---- 1. No maximise, no sizing ----

xdotool mousemove $((left + 200)) $(((top + client_top) / 2)) click --repeat 2 --delay 80 1
sleep 0.5
[ "$(rect "$palette")" = "$left $top $width $height" ] ||
  fail "a double click on the caption changed the palette to $(rect "$palette")"
xdotool mousemove $((left + width - 1)) $((top + height / 2)) mousedown 1
xdotool mousemove $((left + width + 80)) $((top + height / 2 + 40))
xdotool mouseup 1
sleep 0.5
[ "$(rect "$palette")" = "$left $top $width $height" ] ||
  fail "a drag at the border changed the palette to $(rect "$palette")"
echo "the palette neither maximises nor sizes"

# ---- 2. The dialog's close box ----

x_focus "$palette"
keys alt+s
dialog_shown() { [ -n "$(dialog_hwnd)" ]; }
wait_for 10000 dialog_shown || fail "Alt+S did not open the settings dialog"
dialog=$(dialog_hwnd)
edit12=$(dialog_control Edit12)
click_hwnd "$edit12"
keys End shift+Home Delete
xdotool type '55'
dialog_closed() { [ -z "$(dialog_hwnd)" ]; }
close_by_box "$dialog" "the dialog" 4000 dialog_closed
[ "$(line 12)" != 55 ] || fail "closing the dialog by its close box stored the width"
echo "the dialog's close box cancels"

# ---- 3. The palette's close box ----

rm -f "${exe%.exe}.dat"
close_by_box "$palette" "the palette" 10000 e2e_palette_ended
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
[ -f "${exe%.exe}.dat" ] || fail "closing by the close box did not write ${exe%.exe}.dat"
echo "the palette's close box closes it and keeps the presets"
echo "PASS"
