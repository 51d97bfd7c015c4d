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
wine_run=$(realpath "$1") palette_exe=$(realpath "$2") sim_exe=$(realpath "$3")

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${dir:-}/palette.log" ]; then
    echo "the palette's output:" >&2
    cat "$dir/palette.log" >&2
  fi
  exit 1
}

[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] ||
  fail "DISPLAY and WINEPREFIX must be set (run through scripts/test)"
for tool in xdotool iconv pgrep; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/k208-e2e.XXXXXX")
palette_pid=
writer_pid=
cleanup() {
  # Only what this script started: the palette's and the writer's wine-run.
  local pid
  for pid in $palette_pid $writer_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap cleanup EXIT

cp "$palette_exe" "$dir/k208z.exe"
cp "$sim_exe" "$dir/k208-cad-sim.exe"
cd "$dir"

# ---- Helpers ----

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for MS COMMAND…: polls COMMAND every 100 ms until it succeeds or MS have passed.
wait_for() {
  local deadline=$(($(now_ms) + $1))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Lines in UTF-8 as code page 932 with CR LF, the form of every file of the palette.
write_cp932() {
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done | iconv -f UTF-8 -t CP932
}

# k208.dat in UTF-8, without the CRs; empty while there is none.
settings_text() {
  [ -f k208.dat ] || return 0
  iconv -f CP932 -t UTF-8 k208.dat | tr -d '\r'
}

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

# The row layout (client 1003 × 43): Panel1, Panel2 and Panel3 stand at left 0, 417 and
# 834. Without a window manager the X11 window is the client area, so these are also the
# points within the X11 window.
declare -A panel_left=([Panel1]=0 [Panel2]=417 [Panel3]=834)
# control: panel, left, top, width, height within the panel
declare -A controls=(
  [ComboBox2]="Panel1 2 20 407 21"
  [CheckBox2]="Panel2 272 23 48 17"
  [Button2]="Panel3 80 4 81 33"
)

# click CONTROL: a left click into the control; into the left part of an editable combo
# box's edit field, off its drop-down button, and onto a check box's square.
click() {
  local panel left top width height x y
  read -r panel left top width height <<<"${controls[$1]}"
  x=$((panel_left[$panel] + left + 8))
  y=$((top + height / 2))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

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

started=$(now_ms)
setsid "$wine_run" ./k208z.exe </dev/null >palette.log 2>&1 &
palette_pid=$!

# Other programs may show windows with the same title (the settings dialog of a test,
# say): the palette's is the one of the process that wine-run started.
palette_window() {
  local exe
  exe=$(pgrep -P "$palette_pid" -f 'k208z\.exe' | head -n 1)
  [ -n "$exe" ] || return 1
  window=$(xdotool search --all --onlyvisible --pid "$exe" --name '^\[Kelvo\] k208：文字の作図$' |
    head -n 1) || return 1
  [ -n "$window" ]
}
wait_for 60000 palette_window || fail "the palette's window did not appear within 60 s"
echo "palette window $window after $(($(now_ms) - started)) ms"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1003 ] && [ "$HEIGHT" = 43 ] ||
  fail "the palette's client area is ${WIDTH}x${HEIGHT}, not the row layout's 1003x43"

# ---- 1. Typing and a flag reach k208.dat ----

typed='Kelvo e2e 文字'
click ComboBox2
xdotool type --delay 40 "$typed"
click CheckBox2
text_and_underline() {
  settings_text | awk -v t="$typed" 'NR == 3 && $0 == t { a = 1 } NR == 9 && $0 == "1" { b = 1 }
    END { exit !(a && b) }'
}
wait_for 3000 text_and_underline ||
  fail "k208.dat does not carry the typed text and the underline:"$'\n'"$(settings_text)"

shown=$(sim show . --encoding utf-8)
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

# Each tick meanwhile finds the file held open by its writer, or changed and incomplete.
second=('[0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太' '二度目の文字' 90 1 8)
expected_second=$(expected_values "${second[0]}" "${second[1]}" "${second[2]}" "${second[4]}" "${second[3]}")
"$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --char-type "${second[0]}" \
  --text "${second[1]}" --angle "${second[2]}" --vertical "${second[3]}" --base-point "${second[4]}" \
  --slow 600 --pieces 5 &
writer_pid=$!
# k208.dat keeps the first adoption until the second one is whole. Character type, text,
# angle and base point are checked as one: the check box handler that runs inside an
# adoption writes the file once before the adopted texts are stored.
polls=0
while kill -0 "$writer_pid" 2>/dev/null; do
  now=$(adopted_values | grep -v '^SelVertical=')
  case $now in
    "$(grep -v '^SelVertical=' <<<"$expected_first")" | "$(grep -v '^SelVertical=' <<<"$expected_second")") ;;
    *) fail "while the feedback was being written k208.dat took a partial one:"$'\n'"$(settings_text)" ;;
  esac
  polls=$((polls + 1))
  sleep 0.1
done
wait "$writer_pid" || fail "the slow feedback writer failed"
writer_pid=
written=$(now_ms)
[ "$polls" -ge 10 ] || fail "the slow writer ran for only $polls polls: too short to test anything"
wait_for 3000 adopted_is "$expected_second" ||
  fail "the slow feedback was not adopted within 3 s of its end; k208.dat:"$'\n'"$(settings_text)"
echo "slow feedback adopted whole $(($(now_ms) - written)) ms after it was complete ($polls polls while it was written)"

# ---- 4. 閉じる(&X) writes the PresetFile back ----

click Button2
palette_ended() { ! kill -0 "$palette_pid" 2>/dev/null; }
wait_for 10000 palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
[ -f k208z.dat ] || fail "closing did not write k208z.dat"
cmp -s seeded-k208z.dat k208z.dat || {
  diff <(iconv -f CP932 -t UTF-8 seeded-k208z.dat) <(iconv -f CP932 -t UTF-8 k208z.dat) >&2 || true
  fail "k208z.dat after the close differs from the one the palette started with"
}
echo "k208z.dat written at the close holds the positions and lists it started with"
echo "PASS"
