#!/usr/bin/env bash
# What the palette hands on is the bytes it was given, not what a way through UTF-16
# makes of them: the real k208z.exe under Wine, driven by X input. The lists, k208.dat
# and k208.ini hold texts that UTF-16 does not give back: an NEC-selected IBM extension
# (0xED40, whose twin 0xFA5C ends in the byte of a backslash), an NEC special character
# (0x8790, twin of 0x81E0) and a lead byte before a byte that is no trail byte.
# In order:
#   1. an entry chosen in each editable box (a click into the dropped list, the arrow
#      keys on the closed box and in the dropped list, completion of typed letters, the
#      entry the box shows itself when its list opens) reaches k208.dat as k208z.dat
#      holds it, and so do the bytes around each later edit of it;
#   2. the drawing transform's last-used texts are adopted into k208.dat as k208.ini
#      holds them;
#   3. ＯＫ in the settings dialog, the editor path untouched, leaves k208.dat's editor
#      path as it was, and typed into at its start and its end it keeps the bytes
#      between; 追加登録 of the text the palette handed to the dialog adds that text's
#      bytes, which the close writes to k208z.dat.
#
#   untouched_bytes_e2e.sh WINE_RUN K208Z_EXE CAD_SIM_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 4 "WINE_RUN K208Z_EXE CAD_SIM_EXE PROBE_EXE" "$@"
e2e_init "$1" "$4"
e2e_enter "$2=k208z.exe" "$3=k208-cad-sim.exe"

# Texts in printf's notation. Each list: its own letter, then the three odd texts, so
# that a letter typed completes to one entry of its own box alone.
nec_ibm='\xED\x40' nec_special='\x87\x90' no_trail='\x81\x20'
entries() {
  printf '3\r\n'
  printf "$1$nec_ibm\\\\$1\\r\\n"
  printf "$1$nec_special=2\\r\\n"
  printf "$1$no_trail$1\\r\\n"
}
{
  printf '100\r\n850\r\n40\r\n40\r\n0\r\n'
  entries c
  entries t
  entries a
  entries s
  entries m
} >k208z.dat
cp k208z.dat seeded-k208z.dat

editor_path="C:\\\\Tools\\\\$nec_ibm\\\\$nec_special$no_trail.exe"
{
  write_cp932 '[Kelvo]k208：文字の作図' '(無指定)' '' '(無指定)' '(無指定)' '(無指定)' 0 0 0 0 0 12.5
  printf "$editor_path\\r\\n"
} >k208.dat

# hex_of TEXT: the bytes of a text in printf's notation, as hex pairs.
hex_of() { printf "$1" | od -An -v -tx1 | tr -d ' \n'; }
# line_hex N: line N of k208.dat (its bytes, without CR LF) as hex pairs.
line_hex() { sed -n "$1p" k208.dat | tr -d '\r\n' | od -An -v -tx1 | tr -d ' \n'; }
line_holds() { [ "$(line_hex "$1")" = "$(hex_of "$2")" ]; }
# expect_line N TEXT WHAT: k208.dat's line N holds TEXT's bytes within 3 s.
expect_line() {
  wait_for 3000 line_holds "$1" "$2" ||
    fail "$3: line $1 of k208.dat holds $(line_hex "$1"), not $(hex_of "$2")"
}

e2e_start_palette
e2e_wait_palette_window
palette=$(palette_hwnd)
[ -n "$palette" ] || fail "the probe does not see the palette"
x_focus "$palette"

# ---- 1. Entries chosen in the palette ----

dropped_list() { probe top | awk '/ class=ComboLBox /' | field hwnd | head -n 1; }
list_dropped() { [ -n "$(dropped_list)" ]; }
list_closed() { [ -z "$(dropped_list)" ]; }
# pick_with_mouse BOX N: the box's arrow clicked, then its N-th entry (from 0, "(無指定)"
# first) in the dropped list.
pick_with_mouse() {
  local box width
  box=$(palette_control "$1")
  width=$(probe rect "$box" | field width)
  click_hwnd "$box" $((width - 8)) 10
  wait_for 3000 list_dropped || fail "$1: a click on the arrow dropped no list"
  click_hwnd "$(dropped_list)" 20 $((13 * $2 + 6))
  wait_for 3000 list_closed || fail "$1: a click on an entry did not close the list"
}
# clear_box BOX: a click into the box, its text selected and deleted, as a user would.
clear_box() {
  click_hwnd "$(palette_control "$1")"
  keys End shift+Home Delete
}

pick_with_mouse ComboBox2 1
expect_line 3 "t$nec_ibm\\\\t" "ComboBox2, the first entry clicked in its list"
pick_with_mouse ComboBox2 3
expect_line 3 "t${no_trail}t" "ComboBox2, the third entry clicked in its list"

# The arrow keys on the closed box, from the entry completion showed: Wine's first Down
# selects the entry shown, a change of nothing, where Windows moves on at once.
line_differs() { [ "$(line_hex "$1")" != "$2" ]; }
# step_on N KEY: KEY pressed until line N of k208.dat changes, at most twice.
step_on() {
  local before
  before=$(line_hex "$1")
  keys "$2"
  wait_for 1000 line_differs "$1" "$before" || keys "$2"
}
clear_box ComboBox3
xdotool type --delay 40 'a'
expect_line 4 "a$nec_ibm\\\\a" "ComboBox3, a typed and completed"
step_on 4 Down
expect_line 4 "a$nec_special=2" "ComboBox3, Down on the closed box"
keys Down
expect_line 4 "a${no_trail}a" "ComboBox3, Down again"
keys Up
expect_line 4 "a$nec_special=2" "ComboBox3, Up"

# The entry the box shows on its own when its list opens: typed t, the completion taken
# back, the list opened and closed.
clear_box ComboBox2
xdotool type --delay 40 't'
keys BackSpace
expect_line 3 "t" "ComboBox2, t typed, its completion taken back"
keys F4
wait_for 3000 list_dropped || fail "ComboBox2: F4 dropped no list"
keys Escape
wait_for 3000 list_closed || fail "ComboBox2: Esc did not close the list"
expect_line 3 "t$nec_ibm\\\\t" "ComboBox2, the entry the box showed when its list opened"

# The arrow keys in the dropped list, Enter to choose.
click_hwnd "$(palette_control ComboBox1)"
keys alt+Down
wait_for 3000 list_dropped || fail "ComboBox1: Alt+Down dropped no list"
keys Down Down Return
wait_for 3000 list_closed || fail "ComboBox1: Enter did not close the list"
expect_line 2 "c$nec_special=2" "ComboBox1, the second entry chosen by the keyboard"

# Completion: the letter typed, the rest the entry's.
clear_box ComboBox4
xdotool type --delay 40 's'
expect_line 5 "s$nec_ibm\\\\s" "ComboBox4, s completed"
# Edited at its start, then at its end: each edit converts only what it typed, the
# second as the first.
keys Home
xdotool type --delay 40 'R'
expect_line 5 "Rs$nec_ibm\\\\s" "ComboBox4, R typed at the start of the completed entry"
keys End
xdotool type --delay 40 'S'
expect_line 5 "Rs$nec_ibm\\\\sS" "ComboBox4, then S typed at its end"
clear_box ComboBox6
xdotool type --delay 40 'm'
expect_line 6 "m$nec_ibm\\\\m" "ComboBox6, m completed"
pick_with_mouse ComboBox6 3
expect_line 6 "m${no_trail}m" "ComboBox6, the third entry clicked in its list"
echo "every entry chosen in the palette reaches k208.dat as its bytes stand in k208z.dat"

# ---- 2. An adoption from k208.ini ----

adopted_type="c$nec_ibm\\\\9"
adopted_text="x$nec_special${no_trail}x"
adopted_angle="$no_trail$nec_ibm"
"$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --text placeholder >/dev/null
# Lines 48 to 50 replaced by the odd texts, the file moved into place whole.
{
  head -n 47 k208.ini
  printf "$adopted_type\\r\\n$adopted_text\\r\\n$adopted_angle\\r\\n"
  tail -n +51 k208.ini
} >k208.ini.new
mv k208.ini.new k208.ini
expect_line 2 "$adopted_type" "the adopted character type"
expect_line 3 "$adopted_text" "the adopted text"
expect_line 4 "$adopted_angle" "the adopted angle"
echo "the adopted texts reach k208.dat as k208.ini holds them"

# ---- 3. The settings dialog ----

dialog_shown() { [ -n "$(dialog_hwnd)" ]; }
dialog_closed() { [ -z "$(dialog_hwnd)" ]; }
click Button1
wait_for 10000 dialog_shown || fail "設定(&S) did not open the settings dialog"
# 文字: the text the palette handed over, untouched, added as an entry.
keys alt+2
click_hwnd "$(dialog_control Button31)"
added() { [ "$(items ListBox2 | wc -l)" = 4 ]; }
wait_for 3000 added || fail "追加登録 added no entry:"$'\n'"$(items ListBox2)"
rm -f k208.dat  # while the dialog is open the palette writes nothing
click_hwnd "$(dialog_control Button1)"
wait_for 5000 dialog_closed || fail "ＯＫ did not close the dialog"
wait_for 5000 test -f k208.dat || fail "k208.dat was not written after ＯＫ"
expect_line 13 "$editor_path" "the editor path after an untouched ＯＫ"
expect_line 12 "12.5" "the image width after an untouched ＯＫ"
echo "an untouched ＯＫ keeps the editor path's bytes"
# The editor path edited at its start, then at its end: the bytes between stay.
click Button1
wait_for 10000 dialog_shown || fail "設定(&S) did not open the settings dialog again"
keys alt+0
click_hwnd "$(dialog_control Edit13)"
keys Home
xdotool type --delay 40 'R'
keys End
xdotool type --delay 40 'S'
rm -f k208.dat
click_hwnd "$(dialog_control Button1)"
wait_for 5000 dialog_closed || fail "ＯＫ did not close the dialog"
wait_for 5000 test -f k208.dat || fail "k208.dat was not written after ＯＫ"
expect_line 13 "R${editor_path}S" "the editor path typed into at its start and its end"
echo "edits of the editor path keep the bytes they did not touch"

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
{
  head -n 9 seeded-k208z.dat
  printf '4\r\n'
  sed -n 11,13p seeded-k208z.dat
  printf "$adopted_text\\r\\n"
  tail -n +14 seeded-k208z.dat
} >expected-k208z.dat
cmp expected-k208z.dat k208z.dat >&2 || {
  diff <(sed -n l expected-k208z.dat) <(sed -n l k208z.dat) >&2 || true
  fail "k208z.dat does not end its texts with the handed-over text's bytes"
}
echo "追加登録 of the handed-over text keeps its bytes"
echo "PASS"
