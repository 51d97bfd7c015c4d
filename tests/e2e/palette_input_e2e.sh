#!/usr/bin/env bash
# The palette under real input (XTest key presses and clicks through xdotool) as a real
# process under Wine; what it shows and holds is read from outside by k208_probe.exe and
# from k208.dat. In order:
#   1. the first control has the focus at start: typing goes to ComboBox1;
#   2. the window: stays on top, no maximise box, fixed border, white background;
#   3. every paste path (Ctrl+V, Shift+Insert, the context menu, WM_PASTE) stores the
#      same text, line breaks dropped;
#   4. a dropped list that changes the shown text runs the handler (F4, Alt+Down, the
#      arrow; then Esc or Enter); Up and Down on the closed list after typing;
#   5. each editable box completes from its own list and writes its own line; a
#      character typed in the middle completes nothing;
#   6. each change pushes the next poll of k208.ini back a full interval;
#   7. the focused control comes back after the settings dialog (キャンセル, ＯＫ) and
#      after another window had the focus.
#
#   palette_input_e2e.sh WINE_RUN K208Z_EXE CAD_SIM_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 4 "WINE_RUN K208Z_EXE CAD_SIM_EXE PROBE_EXE" "$@"
e2e_init "$1" "$4"
e2e_enter "$2=k208z.exe" "$3=k208-cad-sim.exe"

# Line N of k208.dat.
line() { settings_text | sed -n "$1p"; }
line_is() { [ "$(line "$1")" = "$2" ]; }
# expect_line N TEXT WHAT: k208.dat's line N becomes TEXT within 3 s.
expect_line() {
  wait_for 3000 line_is "$1" "$2" || fail "$3: line $1 of k208.dat is '$(line "$1")', not '$2'"
}
# The edit field inside an editable combo box.
edit_of() { probe tree "$palette" | awk -v p="parent=$1" '$2 == p && / class=Edit /' | field hwnd; }
focus_is() { [ "$(focus_of "$palette")" = "$1" ]; }
expect_focus() {
  wait_for 3000 focus_is "$1" ||
    fail "$2: the focus is on $(tree_line "$(focus_of "$palette")" "$palette" | cut -c1-160), not on $1"
}
# pixel X Y: the colour shown at X,Y of the palette's client area, as ImageMagick spells it.
pixel() { import -window "$window" -crop "1x1+$1+$2" txt:- | tail -n 1; }
# clear BOX: the box's text selected and deleted, as a user would.
clear_box() {
  click_hwnd "$1"
  keys End shift+Home Delete
}

# Each list's entries begin differently, so a completion tells which list a box holds.
write_cp932 100 850 300 200 0 \
  2 '[3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' '[0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太' \
  2 'ab cd' '注記' \
  3 0 45 90 \
  1 '7,8' \
  1 '9,9,9,9' >k208z.dat

e2e_start_palette
e2e_wait_palette_window
palette=$(palette_hwnd)
[ -n "$palette" ] || fail "the probe does not see the palette"
combo1=$(palette_control ComboBox1)
combo2=$(palette_control ComboBox2) edit2=$(edit_of "$combo2")
combo3=$(palette_control ComboBox3)
# Nobody gives the palette's X window the keyboard without a window manager; its Win32
# focus is what this tests.
x_focus "$palette"

# ---- 1. The focus at start ----

expect_focus "$(edit_of "$combo1")" "at start"
xdotool type --delay 40 'x'
expect_line 2 x "typing right after the start"
echo "the first control has the focus at start"

# ---- 2. The window ----

top_line=$(probe top | awk -v h="hwnd=$palette" '$1 == h')
style=$(field style <<<"$top_line") exstyle=$(field exstyle <<<"$top_line")
((style & 0x10000)) && fail "the palette has a maximise box (style $style)"
((style & 0x40000)) && fail "the palette has a sizing border (style $style)"
((style & 0x20000)) || fail "the palette has no minimise box (style $style)"
((exstyle & 0x8)) || fail "the palette is not topmost (extended style $exstyle)"

# Another window activated over it stays below it.
# (Without a window manager nobody restacks the X windows: this reads the Win32 order.)
probe cover 3000 150 80 400 300 >/dev/null &
cover_pid=$!
e2e_track "$cover_pid"
wait_for 5000 cover_shown || fail "the probe's window did not open"
cover=$(cover_hwnd)
first=$(probe top | awk -v p="hwnd=$palette" -v c="hwnd=$cover" '$1 == p || $1 == c { print $1; exit }')
[ "$first" = "hwnd=$palette" ] || fail "an active window of another program went above the palette"
wait "$cover_pid" || true

# White where no control stands (between the two buttons of Panel3).
pixel 910 20 | grep -q '#FFFFFF' || fail "the palette's background is not white: $(pixel 910 20)"
echo "window: topmost, no maximise box, fixed border, white"

# ---- 3. Every paste path ----

probe clipboard 'A\r\nB\nC' || fail "could not set the clipboard"
paste_by() {
  case $1 in
    ctrl+v | shift+Insert) keys "$1" ;;
    menu)
      # The edit's own context menu; P is 貼り付け(&P).
      click_hwnd "$edit2"
      xdotool click 3
      sleep 0.5
      keys p
      ;;
    WM_PASTE) probe send "$edit2" 0x0302 >/dev/null ;;
  esac
}
for how in ctrl+v shift+Insert menu WM_PASTE; do
  clear_box "$combo2"
  expect_line 3 '' "emptying ComboBox2 before pasting by $how"
  paste_by "$how"
  expect_line 3 ABC "pasting A CR LF B LF C by $how"
  [ "$(text_of "$combo2")" = ABC ] || fail "pasting by $how shows '$(text_of "$combo2")'"
done
echo "every paste path stores ABC"

# ---- 4. A dropped list ----

for how in "F4 Escape" "F4 Return" "alt+Down Escape" "alt+Down Return" "arrow Escape" "arrow Return"; do
  read -r open close <<<"$how"
  clear_box "$combo3"
  expect_line 4 '' "emptying ComboBox3"
  xdotool type '4'
  expect_line 4 45 "typing 4 completes to 45"
  keys BackSpace
  expect_line 4 4 "Backspace after the completion"
  if [ "$open" = arrow ]; then
    click_hwnd "$combo3" 119 10
  else
    keys "$open"
  fi
  shown_is_stored() { [ "$(text_of "$combo3")" = "$(line 4)" ]; }
  wait_for 3000 shown_is_stored ||
    fail "with the list opened by $open, ComboBox3 shows '$(text_of "$combo3")', k208.dat holds '$(line 4)'"
  keys "$close"
  wait_for 3000 shown_is_stored ||
    fail "after $open then $close, ComboBox3 shows '$(text_of "$combo3")', k208.dat holds '$(line 4)'"
  [ "$(line 4)" = 45 ] || fail "after $open then $close the list did not show its match (line 4 '$(line 4)')"
done
echo "a dropped list's text reaches k208.dat"

# Up and Down on the closed list go on from the first item the typed text begins, or from
# the list's start when none does; each step is a choice the file follows.
while read -r typed steps; do
  clear_box "$combo3"
  xdotool type "$typed"
  for step in $steps; do
    read -r key want <<<"${step/=/ }"
    keys "$key"
    expect_line 4 "$want" "typing $typed, then $key (of $steps)"
  done
done <<'STEPS'
4 Down=45 Down=90 Up=45
x Down=(無指定) Down=0
STEPS
echo "Up and Down on the closed list go on from the typed text's match"

# ---- 5. Completion from each box's own list, each box its own line ----

expected=()
mapfile -t expected < <(settings_text)
check_file() {
  local now
  now=$(settings_text)
  [ "$now" = "$(printf '%s\n' "${expected[@]}")" ]
}
combo() { palette_control "$1"; }
while read -r name number typed entry; do
  box=$(combo "$name")
  clear_box "$box"
  xdotool type --delay 40 "$typed"
  expected[$((number - 1))]=$entry
  wait_for 3000 check_file ||
    fail "$name: typing $typed should complete to $entry on line $number alone; k208.dat:"$'\n'"$(settings_text)"
done <<'BOXES'
ComboBox1 2 [ [3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-
ComboBox2 3 a ab cd
ComboBox3 4 9 90
ComboBox4 5 7 7,8
ComboBox6 6 9 9,9,9,9
BOXES
clear_box "$combo2"
xdotool type 'b'
keys Home
xdotool type 'a'
expect_line 3 ab "a character typed before the text"
echo "each box completes from its own list and writes its own line"

# Ctrl+A selects the whole text and changes nothing, so nothing is saved: k208.dat is the
# same file (a save replaces it) once the selection shows the key was handled.
clear_box "$combo2"
xdotool type 'whole'
expect_line 3 whole "typing before Ctrl+A"
saved_as=$(stat -c %i k208.dat)
keys ctrl+a
all_selected() { [ "$(probe memo "$edit2" | field selstart) $(probe memo "$edit2" | field selend)" = "0 5" ]; }
wait_for 3000 all_selected || fail "Ctrl+A did not select the whole text: $(probe memo "$edit2")"
[ "$(stat -c %i k208.dat)" = "$saved_as" ] || fail "Ctrl+A saved k208.dat again, though the text stayed"
xdotool type 'x'
expect_line 3 x "a character typed over the text Ctrl+A selected"
echo "Ctrl+A selects the whole text and saves nothing"

# ---- 6. Each change pushes the poll back ----

"$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --text 'feedback' >/dev/null
for _ in $(seq 1 10); do
  xdotool type 'z'
  sleep 0.3
  [ "$(line 3)" != feedback ] || fail "the feedback was adopted although a change came every 0.3 s"
done
started=$(now_ms)
expect_line 3 feedback "a tick after the last change"
echo "polls waited for the changes; adopted $(($(now_ms) - started)) ms after the last"

# ---- 7. The focus comes back ----

clear_box "$combo2"
xdotool type 'q'
expect_line 3 q "typing into ComboBox2"
wait_dialog() { [ -n "$(dialog_hwnd)" ]; }
no_dialog() { [ -z "$(dialog_hwnd)" ]; }
keys alt+s
wait_for 10000 wait_dialog || fail "Alt+S did not open the settings dialog"
keys Escape
wait_for 5000 no_dialog || fail "Esc did not close the settings dialog"
expect_focus "$edit2" "after キャンセル"
keys End
xdotool type 'r'
expect_line 3 qr "typing after キャンセル"

# ＯＫ with 縦型 (Tab from the tab strip to the radio group, then the arrow).
keys alt+s
wait_for 10000 wait_dialog || fail "Alt+S did not open the settings dialog again"
keys Tab Right alt+y
wait_for 5000 no_dialog || fail "Alt+Y did not close the settings dialog"
expect_focus "$edit2" "after ＯＫ"
keys End
xdotool type 's'
expect_line 3 qrs "typing after ＯＫ"
e2e_palette_window
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 417 ] && [ "$HEIGHT" = 129 ] || fail "ＯＫ with 縦型 gave a client area of ${WIDTH}x$HEIGHT"
# The window's own background, right of Panel3 in the column.
pixel 300 110 | grep -q '#FFFFFF' || fail "the palette's background is not white: $(pixel 300 110)"

# Another window takes the focus and goes away.
probe cover 1000 600 300 300 200 >/dev/null
expect_focus "$edit2" "after another window closed"
keys End
xdotool type 't'
expect_line 3 qrst "typing after another window closed"

# Another window takes the focus; a click on the palette (a label) comes back.
probe cover 4000 600 300 300 200 >/dev/null &
e2e_track $!
wait_for 5000 cover_shown || fail "the probe's window did not open"
xdotool mousemove --window "$window" 10 8 click 1
expect_focus "$edit2" "after a click back into the palette"
keys End
xdotool type 'u'
expect_line 3 qrstu "typing after a click back into the palette"
echo "the focused control comes back after the dialog and after another window"

keys alt+x
wait_for 10000 e2e_palette_ended || fail "Alt+X did not close the palette"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
echo "PASS"
