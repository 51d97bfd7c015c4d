#!/usr/bin/env bash
# The release archive as a user gets it: its SHA-256 file checks, it unpacks into a
# fresh folder to exactly the two programs, the guide and the licence, each as built and
# the programs carrying the version; the guide reads back as code page 932 with CR LF,
# the licence with CR LF; and k208z.exe started from
# that folder (from another working folder) keeps its files there: k208-cad-sim.exe
# from the archive writes a feedback the palette takes over into k208.dat, and 閉じる(&X)
# writes k208z.dat.
#
#   archive_test.sh WINE_RUN CMAKE WINDRES ARCHIVE VERSION K208Z_EXE CAD_SIM_EXE GUIDE_TEXT
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep.
set -euo pipefail

if [ $# -ne 8 ]; then
  echo "usage: $0 WINE_RUN CMAKE WINDRES ARCHIVE VERSION K208Z_EXE CAD_SIM_EXE GUIDE_TEXT" >&2
  exit 2
fi
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init "$1"
cmake=$2 windres=$3 archive=$(realpath "$4") version=$5
built_palette=$(realpath "$6") built_sim=$(realpath "$7") built_guide=$(realpath "$8")

# ---- The archive and its checksum ----

[ "$(basename "$archive")" = "k208-$version-win64.zip" ] ||
  fail "the archive is $(basename "$archive"), not k208-$version-win64.zip"
[ -f "$archive.sha256" ] || fail "no SHA-256 file beside the archive"
(cd "$(dirname "$archive")" && sha256sum --check --strict "$(basename "$archive").sha256") ||
  fail "the SHA-256 file does not check"

unpacked=$dir/unpacked
mkdir "$unpacked"
(cd "$unpacked" && "$cmake" -E tar xf "$archive") || fail "the archive does not unpack"
files=$(cd "$unpacked" && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "k208-cad-sim.exe k208z-license.txt k208z.exe k208z.txt " ] ||
  fail "the archive holds: $files (expected k208-cad-sim.exe k208z-license.txt k208z.exe k208z.txt)"
for pair in "k208z.exe=$built_palette" "k208-cad-sim.exe=$built_sim" "k208z.txt=$built_guide"; do
  cmp -s "$unpacked/${pair%%=*}" "${pair#*=}" || fail "${pair%%=*} in the archive is not the one built"
done
# The licence: the project's LICENSE with CR LF.
cmp -s <(tr -d '\r' <"$unpacked/k208z-license.txt") "$(dirname "$0")/../../LICENSE" ||
  fail "k208z-license.txt in the archive is not the project's LICENSE"
[ "$(grep -c $'\r$' "$unpacked/k208z-license.txt")" = "$(wc -l <"$unpacked/k208z-license.txt")" ] ||
  fail "not every line of k208z-license.txt ends in CR LF"

# ---- One version everywhere ----

IFS=. read -r major minor patch _ <<<"$version.0.0"
for exe in k208z.exe k208-cad-sim.exe; do
  resource=$("$windres" -i "$unpacked/$exe" -O rc) || fail "windres cannot read $exe's resources"
  grep -qE "^ *FILEVERSION $major, ?$minor, ?$patch, ?0\$" <<<"$resource" ||
    fail "$exe's FILEVERSION is not $version:"$'\n'"$(grep VERSION <<<"$resource")"
  grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$resource" ||
    fail "$exe's FileVersion text is not $version"
done
grep -aqF "name=\"Kelvo.k208z\" version=\"$major.$minor.$patch.0\"" "$unpacked/k208z.exe" ||
  fail "k208z.exe's manifest does not carry version $major.$minor.$patch.0"
shown=$(cd "$unpacked" && "$wine_run" ./k208-cad-sim.exe --version) || fail "k208-cad-sim.exe --version failed"
[ "$shown" = "k208-cad-sim $version" ] || fail "k208-cad-sim.exe --version prints '$shown'"

# ---- The guide: code page 932, CR LF ----

guide=$unpacked/k208z.txt
lines=$(wc -l <"$guide")
[ "$lines" -gt 50 ] || fail "the guide has only $lines lines"
[ "$(grep -c $'\r$' "$guide")" = "$lines" ] && [ "$(tr -cd '\r' <"$guide" | wc -c)" = "$lines" ] ||
  fail "not every line of the guide ends in CR LF"
[ "$(tail -c 2 "$guide" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the guide's last line has no CR LF"
text=$(iconv -f CP932 -t UTF-8 "$guide" | tr -d '\r') || fail "the guide does not read as code page 932"
grep -qF '[Kelvo] k208：文字の作図' <<<"$text" || fail "the guide does not name the program"
for heading in '■ 概要' '■ 動作環境' '■ 入れ方' '■ ブロックの解除' '■ 使い方' '■ 困ったとき' \
  '■ 削除（アンインストール）' '■ 著作権・ライセンス' '■ 免責' '■ 履歴'; do
  grep -qxF "$heading" <<<"$text" || fail "the guide has no heading '$heading'"
done
if grep -nE '^#|!\[|\]\(|```|<!--|［図：' <<<"$text"; then
  fail "Markdown or a picture's place is left in the guide (above)"
fi

# ---- k208z.exe from the unpacked folder keeps its files there ----

elsewhere=$dir/elsewhere
mkdir "$elsewhere"
e2e_start_palette "$unpacked" "$elsewhere"
e2e_wait_palette_window

text_of_feedback='展開したフォルダー'
(cd "$unpacked" && "$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --text "$text_of_feedback") ||
  fail "k208-cad-sim.exe feedback failed"
[ -f "$unpacked/k208.ini" ] || fail "k208-cad-sim.exe did not write k208.ini beside itself"
adopted() { [ "$(settings_text "$unpacked/k208.dat" | sed -n 3p)" = "$text_of_feedback" ]; }
wait_for 5000 adopted || fail "the palette did not write the adopted text into k208.dat beside it"

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
wait "$palette_pid" || fail "the palette ended with status $?"
palette_pid=
[ -f "$unpacked/k208z.dat" ] || fail "closing did not write k208z.dat beside k208z.exe"

files=$(cd "$unpacked" && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "k208-cad-sim.exe k208.dat k208.ini k208z-license.txt k208z.dat k208z.exe k208z.txt " ] ||
  fail "the unpacked folder holds: $files"
[ -z "$(ls -A "$elsewhere")" ] || fail "files were written into the working folder: $(ls -A "$elsewhere")"
echo "PASS"
