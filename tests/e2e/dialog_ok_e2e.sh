#!/usr/bin/env bash
# The settings dialog's ＯＫ leaves every preset entry nobody edited as its bytes stood:
# the real k208z.exe under Wine, 設定(&S) clicked with X input, an entry moved up on one
# page, one deleted on another and one moved down on a third (none of them an edit), ＯＫ
# clicked, the palette closed with 閉じる(&X), and the PresetFile it writes compared byte
# for byte with the one expected. Each list holds entries that a way through UTF-16
# would change: an NEC-selected IBM extension (0xED40, whose twin is 0xFA5C), an NEC
# special character (0x8790, twin of 0x81E0), bytes that are no character, a NUL inside,
# a lead byte at the end of the line; and one plain entry.
#
#   dialog_ok_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 3 "WINE_RUN K208Z_EXE PROBE_EXE" "$@"
e2e_init "$1" "$3"
e2e_enter "$2=k208z.exe"

# One list's odd entries in printf's notation, then its plain one.
odd=('\xED\x40' 'W=\x87\x90,H=2' '\x81\x20\x80\xA0\xFD\xFF' 'a\x00b' 'tail\x82')
# preset_file LIST… : a PresetFile, the palette low on the screen, the dialog at the top
# left, row layout; each LIST a name of an array holding that list's entries.
preset_file() {
  local list entry
  printf '100\r\n850\r\n40\r\n40\r\n0\r\n'
  for list in "$@"; do
    local -n entries=$list
    printf '%d\r\n' "${#entries[@]}"
    for entry in "${entries[@]}"; do printf "$entry\\r\\n"; done
    unset -n entries
  done
}
plain() { printf '%s 寸法' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n' | sed 's/../\\x&/g'; }
for name in chartypes texts angles spacings margins; do
  declare -a "$name=()"
  declare -n list=$name
  list=("${odd[@]}" "$(plain "$name")")
  unset -n list
done
preset_file chartypes texts angles spacings margins >k208z.dat

# What the moves and the deletion below make of the lists.
moved_chartypes=("${odd[@]:0:4}" "${chartypes[5]}" "${odd[4]}")
angles_left=("${odd[@]:0:3}" "${odd[4]}" "${angles[5]}")
moved_margins=("${odd[1]}" "${odd[0]}" "${odd[@]:2}" "${margins[5]}")
preset_file moved_chartypes texts angles_left spacings moved_margins >expected-k208z.dat

e2e_start_palette
e2e_wait_palette_window
click Button1
dialog_shown() { [ -n "$(dialog_hwnd)" ]; }
wait_for 10000 dialog_shown || fail "設定(&S) did not open the settings dialog"

# 文字種: the plain entry, last, one up.
keys alt+1
click_entry ListBox1 6
click_hwnd "$(dialog_control Button3)"
moved_up() { [ "$(items ListBox1 | sed -n 5p)" = "chartypes 寸法" ]; }
wait_for 3000 moved_up || fail "▲ did not move the plain entry up:"$'\n'"$(items ListBox1)"
# 角度: the entry holding a NUL, fourth, deleted.
keys alt+3
click_entry ListBox3 4
click_hwnd "$(dialog_control Button10)"
deleted() { [ "$(items ListBox3 | wc -l)" = 5 ]; }
wait_for 3000 deleted || fail "削除 did not delete the fourth angle:"$'\n'"$(items ListBox3)"
# 余白: the first entry one down.
keys alt+5
click_entry ListBox5 1
click_hwnd "$(dialog_control Button19)"
moved_down() { [ "$(items ListBox5 | sed -n 1p)" = "W=≒,H=2" ]; }
wait_for 3000 moved_down || fail "▼ did not move the first margin down:"$'\n'"$(items ListBox5)"

rm -f k208.dat  # while the dialog is open the palette writes nothing
click_hwnd "$(dialog_control Button1)"
dialog_closed() { [ -z "$(dialog_hwnd)" ]; }
wait_for 5000 dialog_closed || fail "ＯＫ did not close the dialog"
# An accepted dialog makes the palette write k208.dat.
wait_for 5000 test -f k208.dat || fail "k208.dat was not written after ＯＫ: the dialog was not accepted"

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
[ -f k208z.dat ] || fail "closing did not write k208z.dat"
cmp expected-k208z.dat k208z.dat >&2 || {
  diff <(sed -n l expected-k208z.dat) <(sed -n l k208z.dat) >&2 || true
  fail "k208z.dat after ＯＫ and the close is not the lists as moved, their bytes as they were"
}
echo "k208z.dat after ＯＫ and the close holds every entry's bytes as they were"
echo "PASS"
