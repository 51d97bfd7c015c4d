#!/usr/bin/env bash
# The settings dialog under real input (XTest key presses and clicks through xdotool),
# opened from the real palette under Wine; what it shows is read from outside by
# k208_probe.exe, what it hands back from the palette's lists and k208.dat. In order:
#   1. at opening the focus is on the tab strip and ＯＫ is drawn as the default button;
#   2. the keyboard order: tab strip, the page's controls, ＯＫ, キャンセル; the help text
#      tabbed into is neither selected nor scrolled, and opens at its top-left;
#      Ctrl+Tab and Ctrl+Shift+Tab change pages from anywhere, Alt+digit too;
#   3. Enter presses the focused push button (clicked or tabbed to) and ＯＫ from any
#      other control; the focused push button is drawn as the default meanwhile;
#   4. the overflow error box speaks Japanese and gives the focus back to the field,
#      whether Enter or a click pressed ＯＫ or 追加登録; a refused ＯＫ applies nothing,
#      the layout neither (k208z.dat is read after the close); after another window the
#      focus comes back too;
#   5. ▲ / ▼ / 削除 of each page change their own list; ListBox4 and ListBox5 show the
#      clicked entry; Alt+N cancels, Alt+Y accepts, Alt+F4 cancels;
#   6. 参照 opens the system's open-file dialog on the editor's folder and name, with the
#      program filter, no read-only box, sizing and the must-exist check.
#
#
#   dialog_input_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE [PART]
#
# PART runs one part on a palette of its own, so the parts run side by side: keys (1 to
# 3), errors (4), lists (5), files (6); all of them in turn without it.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
[ $# -eq 3 ] || e2e_usage 4 "WINE_RUN K208Z_EXE PROBE_EXE [keys|errors|lists|files]" "$@"
part=${4:-all}
case $part in
  all | keys | errors | lists | files) ;;
  *)
    echo "usage: $(basename "$0") WINE_RUN K208Z_EXE PROBE_EXE [keys|errors|lists|files]" >&2
    exit 2
    ;;
esac
# runs PART: this run does that part.
runs() { [ "$part" = all ] || [ "$part" = "$1" ]; }
e2e_init "$1" "$3"
e2e_enter "$2=k208z.exe"

line() { settings_text | sed -n "$1p"; }
focus_is() { [ "$(focus_of "$dialog")" = "$1" ]; }
# expect_focus NAME WHAT: the dialog's control NAME gets the focus within 3 s.
expect_focus() {
  local want
  want=$(dialog_control "$1")
  wait_for 3000 focus_is "$want" ||
    fail "$2: the focus is on $(tree_line "$(focus_of "$dialog")" "$dialog" | cut -c1-150), not on $1"
}
# is_default NAME: the push button is drawn as the default one (BS_DEFPUSHBUTTON).
is_default() {
  local style
  style=$(tree_line "$(dialog_control "$1")" "$dialog" | field style)
  (((style & 0xF) == 1))
}
expect_default() {
  local name
  wait_for 3000 is_default "$1" || fail "$2: $1 is not drawn as the default button"
  for name in "${@:3}"; do
    is_default "$name" && fail "$2: $name is drawn as a default button too"
  done
  return 0
}
open_dialog() {
  keys alt+s
  wait_for 10000 dialog_shown || fail "Alt+S did not open the settings dialog"
  dialog=$(dialog_hwnd)
}
dialog_shown() { [ -n "$(dialog_hwnd)" ]; }
dialog_closed() { [ -z "$(dialog_hwnd)" ]; }
expect_closed() { wait_for 5000 dialog_closed || fail "$1 did not close the dialog"; }
# shown_page: the caption of the page that is shown.
shown_page() {
  probe tree "$dialog" | awk '/ class=K208Window / && / visible=1 / && / text=[^ ]*\(&[0-5]\)$/' |
    field text | head -n 1
}
page_is() { [ "$(shown_page)" = "$1" ]; }
expect_page() { wait_for 3000 page_is "$1" || fail "$2: the page shown is $(shown_page), not $1"; }
click_control() { click_hwnd "$(dialog_control "$1")" "${@:2}"; }
# set_field NAME TEXT: a click into an edit field, its text replaced by typing.
set_field() {
  click_control "$1"
  keys End shift+Home Delete
  [ -z "$2" ] || xdotool type --delay 30 "$2"
}

write_cp932 100 850 300 200 0 \
  3 '[1],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' '[2],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' \
  '[3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' \
  3 t1 t2 t3 \
  3 10 20 30 \
  3 '1,5' '2,6' '3,7' \
  3 '1,2,3,4' '5,6,7,8' '9,8,7,6' >k208z.dat

e2e_start_palette
e2e_wait_palette_window
palette=$(palette_hwnd)
x_focus "$palette"

if runs keys; then
# ---- 1. At opening ----

open_dialog
expect_focus PageControl1 "at opening"
expect_default Button1 "at opening" Button2
echo "opening: the focus on the tab strip, ＯＫ the default button"

# ---- 2. Keyboard order, the help text, page keys ----

radio_focused() {
  [ "$(tree_line "$(focus_of "$dialog")" "$dialog" | field parent)" = "$(dialog_control RadioGroup1)" ]
}
keys Tab
wait_for 3000 radio_focused || fail "Tab from the tab strip did not reach the radio group"
for name in Edit12 Edit13 Button23 Memo1 Button1 Button2 PageControl1; do
  keys Tab
  expect_focus "$name" "Tab on the page 全般"
done
keys shift+Tab
expect_focus Button2 "Shift+Tab from the tab strip"

# The help text tabbed into: no selection, still at its top-left.
memo=$(dialog_control Memo1)
at_opening=$(probe memo "$memo")
click_control Edit13
keys Tab Tab
expect_focus Memo1 "Tab from 参照"
[ "$(probe memo "$memo")" = "$at_opening" ] ||
  fail "tabbing into the help text changed it from '$at_opening' to '$(probe memo "$memo")'"
grep -q 'firstline=0 selstart=0 selend=0 ' <<<"$at_opening" ||
  fail "the help text does not open at its start: $at_opening"
# Scrolled down and to its end, it opens at the start again next time.
keys ctrl+End
scrolled() { [ "$(probe memo "$memo" | field firstline)" != 0 ]; }
wait_for 3000 scrolled || fail "Ctrl+End did not scroll the help text"
keys Escape
expect_closed "Esc"
open_dialog
[ "$(probe memo "$memo")" = "$at_opening" ] ||
  fail "the help text reopened as '$(probe memo "$memo")', not '$at_opening'"

# Ctrl+Tab from the buttons (the focus stays), then from a field of the page (the focus
# goes to the first control of the new page).
click_control Edit12
keys Tab Tab Tab Tab Tab
expect_focus Button2 "Tab to キャンセル"
keys ctrl+Tab
expect_page '文字種(&1)' "Ctrl+Tab"
expect_focus Button2 "Ctrl+Tab on キャンセル"
keys ctrl+shift+Tab
expect_page '全般(&0)' "Ctrl+Shift+Tab"
click_control Edit13
keys ctrl+Tab
expect_page '文字種(&1)' "Ctrl+Tab in Edit13"
expect_focus ListBox1 "Ctrl+Tab in Edit13"
keys ctrl+shift+Tab ctrl+shift+Tab
expect_page '余白(&5)' "Ctrl+Shift+Tab twice"
expect_focus ListBox5 "Ctrl+Shift+Tab twice"
keys alt+3
expect_page '角度(&3)' "Alt+3"
keys alt+0
expect_page '全般(&0)' "Alt+0"
echo "keyboard order, help text and page keys"

# ---- 3. Enter and the default button ----

keys alt+2
expect_page '文字(&2)' "Alt+2"
click_entry ListBox2 3
click_control Button28
expect_default Button28 "▲ clicked" Button1
[ "$(items ListBox2)" = $'t1\nt3\nt2' ] || fail "▲ gave"$'\n'"$(items ListBox2)"
keys Return
moved_twice() { [ "$(items ListBox2)" = $'t3\nt1\nt2' ]; }
wait_for 3000 moved_twice || fail "Enter after a click on ▲ did not press ▲:"$'\n'"$(items ListBox2)"
dialog_shown || fail "Enter after a click on ▲ closed the dialog"
keys Tab
expect_focus Button29 "Tab from ▲"
expect_default Button29 "▼ tabbed to" Button28 Button1
keys Return
moved_back() { [ "$(items ListBox2)" = $'t1\nt3\nt2' ]; }
wait_for 3000 moved_back || fail "Enter on ▼ did not press it:"$'\n'"$(items ListBox2)"
click_control Edit1
expect_default Button1 "a click into Edit1" Button29 Button28
# Tab to 追加登録 and Enter: the entry shown is added.
keys Tab
expect_default Button31 "追加登録 tabbed to" Button1
keys Return
added() { [ "$(items ListBox2 | wc -l)" = 4 ]; }
wait_for 3000 added || fail "Enter on 追加登録 did not add:"$'\n'"$(items ListBox2)"
# Tab on to キャンセル and Enter: nothing of this reaches the palette.
keys Tab Tab Tab
expect_focus Button2 "Tab to キャンセル"
expect_default Button2 "キャンセル tabbed to" Button1
keys Return
expect_closed "Enter on キャンセル"
[ "$(items_of "$(palette_control ComboBox2)" | grep -v '^selected=')" = $'(無指定)\nt1\nt2\nt3' ] ||
  fail "Enter on キャンセル changed the palette's texts"
echo "Enter presses the focused push button, ＯＫ otherwise"
fi

if runs errors; then
# ---- 4. The error box and the focus ----

open_dialog
keys alt+0
set_field Edit12 1e400
keys Return
box_shown() { [ -n "$(error_box_hwnd)" ]; }
wait_for 5000 box_shown || fail "1e400 and Enter showed no error box"
box=$(error_box_hwnd)
box_text=$(probe tree "$box" | awk '/ class=Static / && !/ text=$/' | field text)
[ "$box_text" = "数値が大きすぎます。" ] || fail "the overflow error box says '$box_text'"
keys Return
box_gone() { [ -z "$(error_box_hwnd)" ]; }
wait_for 5000 box_gone || fail "Enter did not close the error box"
expect_focus Edit12 "after the error box"
# Corrected at once: the field is where the keys go.
keys End BackSpace BackSpace BackSpace
xdotool type '5'
keys Return
expect_closed "Enter after correcting the width"
width_is() { [ "$(line 12)" = "$1" ]; }
wait_for 3000 width_is 100000 || fail "ＯＫ after the correction did not store 1e5: $(line 12)"

# enter_on_error_box WHAT: WHAT brings up an error box, and Enter closes it.
enter_on_error_box() {
  wait_for 5000 box_shown || fail "$1 showed no error box"
  keys Return
  wait_for 5000 box_gone || fail "Enter did not close the error box of $1"
}

# A refused ＯＫ applies nothing: 縦型 chosen, the width too large and ＯＫ clicked, the
# box closed, the focus is in the width field, not on ＯＫ; キャンセル then keeps the row
# layout, in the palette now and in k208z.dat at the close (checked at the end).
palette_width() { probe top | awk -v h="hwnd=$palette" '$1 == h' | field clientwidth; }
row_width=$(palette_width)
open_dialog
keys alt+0
vertical=$(probe tree "$dialog" | awk '/ text=縦型$/' | field hwnd)
click_hwnd "$vertical"
checked() { [ "$(probe send "$1" 0x00F0 | field result)" = 1 ]; }  # BM_GETCHECK
wait_for 3000 checked "$vertical" || fail "a click on 縦型 did not choose it"
set_field Edit12 1e400
click_control Button1
enter_on_error_box "1e400 and a click on ＯＫ"
dialog_shown || fail "the refused ＯＫ closed the dialog"
expect_focus Edit12 "after the error box of a clicked ＯＫ"
click_control Button2
expect_closed "キャンセル after the refused ＯＫ"
[ "$(palette_width)" = "$row_width" ] ||
  fail "キャンセル after a refused ＯＫ changed the palette's width from $row_width to $(palette_width)"

# 追加登録 with a width too large: after the box the focus is in the width field, so the
# keys correct it there rather than press 追加登録 again.
open_dialog
keys alt+1
set_field Edit9 1e400
click_control Button6
enter_on_error_box "1e400 and a click on 追加登録"
expect_focus Edit9 "after the error box of 追加登録"
keys space
typed_in_field() { [[ "$(text_of "$(dialog_control Edit9)")" == *" "* ]]; }
wait_for 3000 typed_in_field || fail "Space after the error box did not reach the width field"
[ -z "$(error_box_hwnd)" ] || fail "Space after the error box raised it again"
keys End shift+Home
xdotool type '3'
click_control Button6
four() { [ "$(items ListBox1 | wc -l)" = 4 ]; }
wait_for 3000 four || fail "追加登録 after the correction added nothing:"$'\n'"$(items ListBox1)"
keys alt+0 Escape  # the page 全般 again at the next opening
expect_closed "Esc after 追加登録"
echo "after an error box the focus is in the field to correct; a refused ＯＫ applies nothing"

# Another window takes the focus, then a click on the dialog brings it back.
open_dialog
click_control Edit13
expect_focus Edit13 "a click into Edit13"
probe cover 4000 600 300 300 200 >/dev/null &
e2e_track $!
wait_for 5000 cover_shown || fail "the probe's window did not open"
click_control Label3 4 4
expect_focus Edit13 "a click back into the dialog"
echo "the error box is Japanese; the focus comes back after it and after another window"
# Alone, the dialog closed as the next part would close it.
if [ "$part" != all ]; then
  keys Escape
  expect_closed "Esc after another window"
fi
fi

if runs lists; then
# Alone, with the dialog open as the part before leaves it.
[ "$part" = all ] || open_dialog
# ---- 5. The list buttons, the entries shown, Alt+N / Alt+Y / Alt+F4 ----

keys alt+4
click_entry ListBox4 2
fields() { local n; for n in "$@"; do text_of "$(dialog_control "$n")"; done | paste -sd' '; }
[ "$(fields Edit3 Edit4)" = "2 6" ] || fail "ListBox4's second entry shows as $(fields Edit3 Edit4)"
keys alt+5
click_entry ListBox5 3
[ "$(fields Edit5 Edit6 Edit7 Edit8)" = "9 8 7 6" ] ||
  fail "ListBox5's third entry shows as $(fields Edit5 Edit6 Edit7 Edit8)"

# Each page: the third entry up, deleted, then the first down.
declare -A original=(
  [ListBox1]=$'[1],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-\n[2],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-\n[3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-'
  [ListBox2]=$'t1\nt2\nt3' [ListBox3]=$'10\n20\n30' [ListBox4]=$'1,5\n2,6\n3,7'
  [ListBox5]=$'1,2,3,4\n5,6,7,8\n9,8,7,6')
# The page's list after ▲ on the third entry, 削除, ▼ on the first: second, first.
edited() { awk 'NR <= 2 { e[NR] = $0 } END { print e[2]; print e[1] }' <<<"${original[$1]}"; }
pages=("1 Button3 Button5 Button4" "2 Button28 Button30 Button29" "3 Button8 Button10 Button9"
  "4 Button13 Button15 Button14" "5 Button18 Button20 Button19")
for row in "${pages[@]}"; do
  read -r n up remove down <<<"$row"
  keys "alt+$n"
  click_entry "ListBox$n" 3
  click_control "$up"
  click_control "$remove"
  click_entry "ListBox$n" 1
  click_control "$down"
  for m in 1 2 3 4 5; do
    if [ "$m" -le "$n" ]; then want=$(edited "ListBox$m"); else want=${original[ListBox$m]}; fi
    [ "$(items "ListBox$m")" = "$want" ] ||
      fail "after ▲, 削除 and ▼ on page $n, ListBox$m holds"$'\n'"$(items "ListBox$m")"
  done
done
keys alt+n
expect_closed "Alt+N"
[ "$(items_of "$(palette_control ComboBox2)" | grep -v '^selected=')" = $'(無指定)\nt1\nt2\nt3' ] ||
  fail "Alt+N changed the palette's texts"

open_dialog
keys alt+0
set_field Edit12 44
keys alt+F4
expect_closed "Alt+F4"
[ "$(line 12)" != 44 ] || fail "Alt+F4 stored the width"
open_dialog
keys alt+2
click_entry ListBox2 1
click_control Button30
keys alt+y
expect_closed "Alt+Y"
[ "$(items_of "$(palette_control ComboBox2)" | grep -v '^selected=')" = $'(無指定)\nt2\nt3' ] ||
  fail "Alt+Y did not hand the edited texts to the palette"
echo "list buttons per page, entries shown, Alt+N, Alt+F4, Alt+Y"
fi

if runs files; then
# ---- 6. The open-file dialog ----

mkdir programs
cp "$probe_exe" programs/editor.exe
echo note >programs/notes.txt
folder=$("$wine_run" winepath -w "$dir/programs" | tr -d '\r')
[ -n "$folder" ] || fail "winepath gave no Windows path for $dir/programs"
open_dialog
keys alt+0
set_field Edit13 "$folder\\old.exe"
click_control Button23
file_dialog_hwnd() {
  probe top | awk -v o="owner=$dialog" '$0 ~ " " o " " && / class=#32770 /' | field hwnd | head -n 1
}
file_dialog_shown() { [ -n "$(file_dialog_hwnd)" ]; }
wait_for 10000 file_dialog_shown || fail "参照 opened no file dialog"
files=$(file_dialog_hwnd)
tree=$(probe tree "$files")
grep -q ' class=ComboBox .* text=プログラム(\*\.exe)$' <<<"$tree" ||
  fail "the file dialog's filter is not プログラム(*.exe):"$'\n'"$tree"
grep -q ' class=Edit .* text=old\.exe$' <<<"$tree" || grep -q ' class=ComboBox .* text=old\.exe$' <<<"$tree" ||
  fail "the file dialog does not start with the name old.exe"
grep -E ' class=Button .*visible=1 .*text=.*(読み取り|Read)' <<<"$tree" &&
  fail "the file dialog shows a read-only check box"
(($(field style <<<"$(probe top | awk -v h="hwnd=$files" '$1 == h')") & 0x40000)) ||
  fail "the file dialog cannot be resized"
# A name that does not exist: refused, the dialog stays.
keys End shift+Home
xdotool type --delay 30 'notes'
keys Return
refusal() { probe top | awk -v o="owner=$files" '$0 ~ " " o " " && / class=#32770 /' | grep -q .; }
wait_for 5000 refusal || fail "a file that does not exist was not refused"
keys Return
refused_gone() { ! refusal; }
wait_for 5000 refused_gone || fail "the refusal did not close"
# The existing program by its name: the folder the dialog started in completes it.
# (Windows would also add the default extension to a bare "editor"; Wine's dialog
# refuses that name.)
keys End shift+Home
xdotool type --delay 30 'editor.exe'
keys Return
file_dialog_gone() { [ -z "$(file_dialog_hwnd)" ]; }
wait_for 5000 file_dialog_gone || fail "the file dialog did not take editor.exe"
chosen=$(text_of "$(dialog_control Edit13)")
[ "${chosen,,}" = "${folder,,}\\editor.exe" ] || fail "参照 chose '$chosen', not $folder\\editor.exe"
keys Escape
expect_closed "Esc"
echo "the open-file dialog: folder, name, filter, no read-only box, sizing, must-exist"
fi

# The palette's keyboard again: a window manager gives it back to whichever window it
# chooses once the dialog and the other window are gone.
x_focus "$palette"
keys alt+x
wait_for 10000 e2e_palette_ended || fail "Alt+X did not close the palette"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
# No ＯＫ taken chose 縦型; the one that did was refused.
[ "$(settings_text k208z.dat | sed -n 5p)" = 0 ] ||
  fail "k208z.dat holds the layout $(settings_text k208z.dat | sed -n 5p), not the row (0)"
echo "k208z.dat keeps the row layout"
echo "PASS"
