#!/usr/bin/env bash
# The palette as a real process under Wine, driven from outside by X input (XTest
# through xdotool), with k208-cad-sim.exe playing the CAD side. One run, in order:
#   1. typing into ComboBox2 and ticking 下線 reach k208.dat (read back with `show`);
#   2. a feedback with a later stamp is adopted within two ticks;
#   3. a feedback written slowly in pieces is adopted whole, never in part;
#   4. 閉じる(&X) writes the PresetFile back with the lists it started with.
#
#   palette_e2e.sh WINE_RUN K208Z_EXE CAD_SIM_EXE
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them (an Xvfb display without a
# window manager, a prepared prefix), xdotool, iconv and pgrep.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 WINE_RUN K208Z_EXE CAD_SIM_EXE" >&2
  exit 2
fi
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_enter "$2=k208z.exe" "$3=k208-cad-sim.exe"

# ---- Helpers ----

# The lines of k208.dat that an adoption sets, each NAME=VALUE: character type, text,
# angle, base point, vertical writing.
adopted_values() {
  settings_text | awk '
    NR == 2 { print "SelCharType=" $0 } NR == 3 { print "SelText=" $0 }
    NR == 4 { print "SelAngle=" $0 } NR == 7 { print "SelBasePoint=" $0 }
    NR == 8 { print "SelVertical=" $0 }'
}

adopted_is() { [ "$(adopted_values)" = "$1" ]; }

# expected_values CHARTYPE TEXT ANGLE BASEPOINT VERTICAL: the same five, as adopted_values gives them.
expected_values() {
  printf 'SelCharType=%s\nSelText=%s\nSelAngle=%s\nSelBasePoint=%s\nSelVertical=%s\n' "$@"
}

sim() { "$wine_run" ./k208-cad-sim.exe "$@"; }

# ---- Start ----

# A PresetFile with known lists: a character type of the CAD's own and one of free
# size, an empty text between two others, no margins. The palette stands low on the
# screen, away from where other programs' windows open.
seeded_presets=(
  100 850 300 200 0
  3 '[3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' '[0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太' '(無指定)'
  3 '注記' '' '寸法 100'
  3 0 45 90
  1 1.5
  0
)
write_cp932 "${seeded_presets[@]}" >k208z.dat
cp k208z.dat seeded-k208z.dat

typed='Kelvo e2e 文字'
e2e_bind_characters "$typed"
started=$(now_ms)
# What it finds wrong with a feedback it tells the debugger.
WINEDEBUG=$e2e_debug_channels e2e_start_palette
e2e_wait_palette_window
echo "palette window $window after $(($(now_ms) - started)) ms"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1003 ] && [ "$HEIGHT" = 43 ] ||
  fail "the palette's client area is ${WIDTH}x${HEIGHT}, not the row layout's 1003x43"

# ---- 1. Typing and a flag reach k208.dat ----

click ComboBox2
xdotool type --delay 40 "$typed"
click CheckBox2
text_and_underline() {
  settings_text | awk -v t="$typed" 'NR == 3 && $0 == t { a = 1 } NR == 9 && $0 == "1" { b = 1 }
    END { exit !(a && b) }'
}
wait_for 3000 text_and_underline ||
  fail "k208.dat does not carry the typed text and the underline:"$'\n'"$(settings_text)"

shown=$(sim show . --encoding utf-8 --language en)
echo "$shown"
grep -qxF "SelText=$typed" <<<"$shown" || fail "show does not print SelText=$typed"
grep -qxF "SelUnderline=1" <<<"$shown" || fail "show does not print SelUnderline=1"

# The PresetFile has been read at start-up, before any input was handled: from here on
# only the close can bring it back.
rm k208z.dat

# ---- 2. A later feedback is adopted within two ticks ----

first=('[3],W=5,H=5,D=0.5,(3),"ＭＳ ゴシック",斜,-' '寸法の注記' 45 1 4)
sim feedback . --stamp-offset 5 --char-type "${first[0]}" --text "${first[1]}" \
  --angle "${first[2]}" --vertical "${first[3]}" --base-point "${first[4]}"
written=$(now_ms)
expected_first=$(expected_values "${first[0]}" "${first[1]}" "${first[2]}" "${first[4]}" "${first[3]}")
wait_for 3000 adopted_is "$expected_first" ||
  fail "the feedback was not adopted within 3 s; k208.dat:"$'\n'"$(settings_text)"
echo "feedback adopted $(($(now_ms) - written)) ms after it was written"
settings_text | awk 'NR == 9 && $0 != "1" { exit 1 }' ||
  fail "the adoption changed the underline, which feedback never sets"

# ---- 3. A feedback written slowly is adopted whole ----

# Each tick meanwhile finds the file held open by its writer, or changed and incomplete,
# and tells the debugger so.
unfinished_feedbacks() { e2e_debug_reports 'load [^ ]*k208\.ini: '; }
second=('[0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太' '二度目の文字' 90 1 8)
expected_second=$(expected_values "${second[0]}" "${second[1]}" "${second[2]}" "${second[4]}" "${second[3]}")
"$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --char-type "${second[0]}" \
  --text "${second[1]}" --angle "${second[2]}" --vertical "${second[3]}" --base-point "${second[4]}" \
  --slow 600 --pieces 8 &
writer_pid=$!
found_before=$(unfinished_feedbacks)
e2e_track "$writer_pid"
# k208.dat keeps the first adoption until the second one is whole. Character type, text,
# angle and base point are checked as one: the check box handler that runs inside an
# adoption writes the file once before the adopted texts are stored.
while kill -0 "$writer_pid" 2>/dev/null; do
  now=$(adopted_values | grep -v '^SelVertical=')
  case $now in
    "$(grep -v '^SelVertical=' <<<"$expected_first")" | "$(grep -v '^SelVertical=' <<<"$expected_second")") ;;
    *) fail "while the feedback was being written k208.dat took a partial one:"$'\n'"$(settings_text)" ;;
  esac
  sleep 0.1
done
wait "$writer_pid" || fail "the slow feedback writer failed"
writer_pid=
written=$(now_ms)
ticks=$(($(unfinished_feedbacks) - found_before))
# Counted by the palette itself, however slowly this machine ran either side.
[ "$ticks" -ge 2 ] ||
  fail "only $ticks of the palette's polls met the feedback while it was being written: too few to test anything"
wait_for 3000 adopted_is "$expected_second" ||
  fail "the slow feedback was not adopted within 3 s of its end; k208.dat:"$'\n'"$(settings_text)"
echo "slow feedback adopted whole $(($(now_ms) - written)) ms after it was complete ($ticks polls met it unfinished)"

# ---- 4. 閉じる(&X) writes the PresetFile back ----

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
[ -f k208z.dat ] || fail "closing did not write k208z.dat"
cmp -s seeded-k208z.dat k208z.dat || {
  diff <(iconv -f CP932 -t UTF-8 seeded-k208z.dat) <(iconv -f CP932 -t UTF-8 k208z.dat) >&2 || true
  fail "k208z.dat after the close differs from the one the palette started with"
}
echo "k208z.dat written at the close holds the positions and lists it started with"
echo "PASS"
