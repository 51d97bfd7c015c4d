#!/usr/bin/env bash
# k208.dat holds what the palette shows, and nothing the user set is lost, even when
# another program keeps the file to itself. The real k208z.exe under Wine, typed into with
# X input (xdotool), with k208_peer.exe holding k208.dat without sharing, and the windows
# read from outside with k208_probe.exe:
#   1. held from before the start until after the start has given up waiting for it and
#      a letter has been typed: the letter ends in k208.dat beside the saved angle, base
#      point, flags, image width and editor path, which the palette then shows;
#   2. held for good after a change: within a few seconds a notice beside the palette names
#      k208.dat and the reason; it takes neither the focus nor the caption, counts as no
#      second palette, and goes within a second of the release;
#   3. held for good at the close: the close tries for a while, then says so in a box, and
#      the PresetFile (k208z.dat) is written all the same.
#
#   save_notice_e2e.sh WINE_RUN K208Z_EXE PEER_EXE PROBE_EXE
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 4 "WINE_RUN K208Z_EXE PEER_EXE PROBE_EXE" "$@"
e2e_init "$1" "$4"
# A process per question: the notice's checks come while k208_peer.exe starts and ends
# beside the palette.
probe_serve_dir=
e2e_enter "$2=k208z.exe" "$3=k208_peer.exe"

line() { settings_text | sed -n "$1p"; }
lines_are() { [ "$(settings_text | tr '\n' '|')" = "$1" ]; }
held_ready() { test -e "$1"; }
# Each time the palette finds k208.dat held as it reads it, it tells the debugger.
held_reads() { e2e_debug_reports 'load [^ ]*k208\.dat: Held'; }
found_held() { [ "$(held_reads)" -ge "$1" ]; }

# The palette's own top-level windows besides itself: the notice, a box.
owned_by_palette() { probe top | awk -v o="owner=$(palette_hwnd)" '$0 ~ " " o " "'; }
notice_line() { owned_by_palette | awk '/ class=K208Notice /'; }
notice_shown() { [ -n "$(notice_line)" ]; }
notice_gone() { [ -z "$(notice_line)" ]; }
box_shown() { [ -n "$(error_box_hwnd)" ]; }
titled_palettes() { probe top | awk '/ owner=0x0 / && / text=\[Kelvo\] k208：文字の作図$/' | wc -l; }

# ---- 1. Held through the start ----

write_cp932 '[Kelvo]k208：文字の作図' '(無指定)' '保存した文字' 30 '(無指定)' '(無指定)' 4 0 1 0 1 \
  250 'C:\ツール\ed.exe' >k208.dat
e2e_start_peer hold-file k208.dat none held-1 release-1
wait_for 20000 held_ready held-1 || fail "the peer did not take hold of k208.dat"
WINEDEBUG=$e2e_debug_channels e2e_start_palette
e2e_wait_palette_window
wait_for 10000 found_held 1 || fail "the start did not tell the debugger that k208.dat was held"
click ComboBox2
xdotool key ctrl+a
xdotool type --delay 40 Q
# The letter is in the box once the palette has handled its key, the change included.
shown_is() { [ "$(text_of "$(palette_control ComboBox2)")" = "$1" ]; }
wait_for 5000 shown_is Q || fail "the letter typed did not reach the box"
# Two more of its tries to read it, each finding it still held, and nothing written.
wait_for 10000 found_held $(($(held_reads) + 2)) ||
  fail "the palette did not try again to read k208.dat while it was held"
[ "$(line 3)" = 保存した文字 ] || fail "k208.dat was written while it was held: $(settings_text)"
touch release-1
released=$(now_ms)
e2e_wait_peer
expected='[Kelvo]k208：文字の作図|(無指定)|Q|30|(無指定)|(無指定)|4|0|1|0|1|250|C:\ツール\ed.exe|'
wait_for 3000 lines_are "$expected" ||
  fail "after the hold k208.dat is not the saved choice with the letter typed:"$'\n'"$(settings_text)"
echo "the held k208.dat was read and saved with the letter $(($(now_ms) - released)) ms after the release"
angle_box=$(palette_control ComboBox3)
angle=$(text_of "$angle_box")
[ "$angle" = 30 ] || fail "the palette does not show the saved angle: $angle"

# ---- 2. Held for good: the notice ----

e2e_start_peer hold-file k208.dat none held-2 release-2
wait_for 20000 held_ready held-2 || fail "the peer did not take hold of k208.dat"
palette=$(palette_hwnd)
click ComboBox2
xdotool key End
xdotool type --delay 40 R
typed=$(now_ms)
focused=$(focus_of "$palette")
wait_for 9000 notice_shown || fail "no notice within 9 s of k208.dat falling behind"
echo "the notice came $(($(now_ms) - typed)) ms after the change k208.dat could not take"
notice=$(notice_line)
text=$(field text <<<"$notice")
case $text in
  *k208.dat*ほかのプログラムが開いています*) ;;
  *) fail "the notice does not name k208.dat and the reason: $text" ;;
esac
[ "$(text_of "$palette")" = '[Kelvo] k208：文字の作図' ] || fail "the palette's caption changed"
[ "$(titled_palettes)" -eq 1 ] || fail "the notice counts as another palette: $(probe top)"
[ "$(focus_of "$palette")" = "$focused" ] || fail "the notice took the focus"
xdotool type --delay 40 S
text_box=$(palette_control ComboBox2)
shown=$(text_of "$text_box")
[ "$shown" = QRS ] || fail "typing beside the notice did not reach the box: $shown"
touch release-2
released=$(now_ms)
e2e_wait_peer
line_is() { [ "$(line "$1")" = "$2" ]; }
wait_for 3000 line_is 3 QRS || fail "k208.dat did not catch up after the release: '$(line 3)'"
wait_for 1000 notice_gone || fail "the notice stayed over 1 s after the release"
echo "after the release k208.dat caught up and the notice went within $(($(now_ms) - released)) ms"

# ---- 3. Held for good at the close ----

e2e_start_peer hold-file k208.dat none held-3 release-3
wait_for 20000 held_ready held-3 || fail "the peer did not take hold of k208.dat"
click ComboBox2
xdotool key End
xdotool type --delay 40 T
rm -f k208z.dat
click Button2
wait_for 10000 box_shown || fail "no box told of the change k208.dat did not get"
box=$(error_box_hwnd)
box_text=$(probe tree "$box" | field text | tr '\n' ' ')
case $box_text in
  *k208.dat*ほかのプログラムが開いています*) ;;
  *) fail "the box does not name k208.dat and the reason: $box_text" ;;
esac
[ -f k208z.dat ] || fail "the PresetFile was not written before the box"
x_focus "$box"
keys Return
wait_for 10000 e2e_palette_ended || fail "the palette did not end once the box was closed"
palette_pid=
touch release-3
e2e_wait_peer
[ "$(line 3)" = QRS ] || fail "k208.dat changed although it was held: $(settings_text)"
echo "PASS"
