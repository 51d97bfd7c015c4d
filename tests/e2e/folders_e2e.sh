#!/usr/bin/env bash
# The palette in folders whose names code page 932 cannot spell, as input methods of other
# systems make them: Zoë, 한글, wave〜dash (U+301C), emoji😀. For each, the real k208z.exe
# under Wine, typed into with X input (xdotool), with k208-cad-sim.exe as the CAD side:
#   1. the PresetFile is read at start: typing "Z" completes to the text of its TextList;
#   2. that change is written to k208.dat in the folder;
#   3. k208.ini, written there by k208-cad-sim.exe given the folder's full path, is adopted,
#      and `show` on that path prints the adopted text;
#   4. closing writes the PresetFile back into the folder;
# and nothing is written anywhere else.
#
#   folders_e2e.sh WINE_RUN K208Z_EXE CAD_SIM_EXE
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 WINE_RUN K208Z_EXE CAD_SIM_EXE" >&2
  exit 2
fi
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
palette_exe=$(realpath "$2")
e2e_enter "$3=k208-cad-sim.exe"

completed='Z完成した文字'
presets=(
  100 850 300 200 0
  0
  2 '寸法' "$completed"
  0 0 0
)

# The folder as Windows names it under Wine: drive Z: is the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

line_of() { settings_text "$1/k208.dat" | sed -n "$2p"; }
text_is() { [ "$(line_of "$1" 3)" = "$2" ]; }
adopted() { [ "$(line_of "$1" 3)" = 採用 ] && [ "$(line_of "$1" 4)" = 15 ]; }

for name in Zoë 한글 wave〜dash emoji😀; do
  echo "== $name"
  folder=$dir/$name
  mkdir "$folder"
  cp "$palette_exe" "$folder/k208z.exe"
  write_cp932 "${presets[@]}" >"$folder/k208z.dat"

  e2e_start_palette "$folder"
  e2e_wait_palette_window

  # 1 and 2.
  click ComboBox2
  xdotool type --delay 40 Z
  wait_for 3000 text_is "$folder" "$completed" ||
    fail "$name: typing Z did not reach k208.dat as the PresetFile's text; k208.dat:"$'\n'"$(settings_text "$folder/k208.dat")"
  echo "k208.dat written on typing, completed from the PresetFile"

  # 3. The tool runs from elsewhere and is given the folder.
  winfolder=$(windows_path "$folder")
  "$wine_run" ./k208-cad-sim.exe feedback "$winfolder" --stamp-offset 5 --text 採用 --angle 15 ||
    fail "$name: k208-cad-sim.exe feedback failed"
  [ -f "$folder/k208.ini" ] || fail "$name: k208-cad-sim.exe did not write k208.ini into the folder"
  wait_for 3000 adopted "$folder" ||
    fail "$name: k208.ini was not adopted within 3 s; k208.dat:"$'\n'"$(settings_text "$folder/k208.dat")"
  shown=$("$wine_run" ./k208-cad-sim.exe show "$winfolder" --encoding utf-8 --language en) ||
    fail "$name: k208-cad-sim.exe show failed"
  grep -qxF "SelText=採用" <<<"$shown" || fail "$name: show does not print SelText=採用:"$'\n'"$shown"
  echo "k208.ini adopted; show reads k208.dat there"

  # 4.
  rm "$folder/k208z.dat"
  click Button2
  wait_for 10000 e2e_palette_ended || fail "$name: the palette did not close within 10 s"
  wait "$palette_pid" || fail "$name: the palette ended with status $?"
  palette_pid=
  [ -f "$folder/k208z.dat" ] || fail "$name: closing did not write k208z.dat into the folder"
  iconv -f CP932 -t UTF-8 "$folder/k208z.dat" | tr -d '\r' | grep -qxF "$completed" ||
    fail "$name: the k208z.dat written at the close lacks the TextList"
  echo "k208z.dat written at the close"

  actual=$(cd "$folder" && ls -A | sort | tr '\n' ' ')
  [ "$actual" = "k208.dat k208.ini k208z.dat k208z.exe " ] ||
    fail "$name: the folder holds $actual"
done

# Nothing went to a folder spelt with "?" or elsewhere.
actual=$(ls -A | sort | tr '\n' ' ')
expected=$(printf '%s\n' Zoë 한글 wave〜dash emoji😀 k208-cad-sim.exe palette.log | sort | tr '\n' ' ')
[ "$actual" = "$expected" ] || fail "the test folder holds $actual"
echo "PASS"
