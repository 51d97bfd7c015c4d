#!/usr/bin/env bash
# The release archive as a user gets it: its SHA-256 file checks, it unpacks into a
# fresh folder to exactly the two programs, the guide and the licence, each as built and
# the programs carrying the version; the guide reads back as code page 932 with CR LF,
# the licence with CR LF; the programs are built for ARCH (win32: 32-bit, which runs
# wherever the CAD does); and in each kind of Wine prefix of PREFIX_KINDS, k208z.exe
# unpacked anew and started from that folder (from another working folder) keeps its
# files there: of two started at the same moment exactly one runs, typed text reaches
# k208.dat, k208-cad-sim.exe from the archive writes a feedback the palette takes over
# into k208.dat, and 閉じる(&X) writes k208z.dat.
#
#   archive_test.sh WINE_RUN CMAKE WINDRES ARCHIVE VERSION K208Z_EXE CAD_SIM_EXE GUIDE_TEXT
#                   ARCH PREFIX_KINDS
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep; for a
# kind of prefix other than WINEARCH, its prepared prefix in K208_PREFIX_<kind>
# (K208_PREFIX_win64, say), which scripts/test sets.
set -euo pipefail

if [ $# -ne 10 ]; then
  echo "usage: $0 WINE_RUN CMAKE WINDRES ARCHIVE VERSION K208Z_EXE CAD_SIM_EXE GUIDE_TEXT ARCH PREFIX_KINDS" >&2
  exit 2
fi
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init "$1"
cmake=$2 windres=$3 archive=$(realpath "$4") version=$5
built_palette=$(realpath "$6") built_sim=$(realpath "$7") built_guide=$(realpath "$8")
arch=$9 prefix_kinds=${10}

# ---- The archive and its checksum ----

[ "$(basename "$archive")" = "k208-$version-$arch.zip" ] ||
  fail "the archive is $(basename "$archive"), not k208-$version-$arch.zip"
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

# ---- Built for the archive's kind of Windows ----

# The PE header's machine: 0x14c for 32-bit x86, 0x8664 for x64.
machine_of() {
  local pe
  pe=$(od -An -j60 -N4 -tu4 "$1" | tr -d ' ')
  od -An -j"$((pe + 4))" -N2 -tx2 "$1" | tr -d ' '
}
case $arch in
  win32) want_machine=014c ;;
  win64) want_machine=8664 ;;
  *) fail "no kind of Windows $arch" ;;
esac
for exe in k208z.exe k208-cad-sim.exe; do
  [ "$(machine_of "$unpacked/$exe")" = "$want_machine" ] ||
    fail "$exe in the archive is built for machine 0x$(machine_of "$unpacked/$exe"), not $arch's 0x$want_machine"
done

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

# ---- In each kind of prefix, k208z.exe from the unpacked folder keeps its files there ----

title='^\[Kelvo\] k208：文字の作図$'
visible_palettes() { xdotool search --all --onlyvisible --name "$title" 2>/dev/null | wc -l; }

# in_prefix KIND: the round below in a prefix of that kind, a clone of its prepared one
# unless it is this test's own.
in_prefix() {
  local kind=$1 saved_prefix=$WINEPREFIX saved_arch=${WINEARCH:-win32} saved_loader=$K208_WINE_LOADER
  if [ "$kind" != "$saved_arch" ]; then
    local template_var=K208_PREFIX_$kind
    [ -n "${!template_var:-}" ] || fail "no prepared $kind prefix in $template_var (scripts/test sets it)"
    k208_clone_wine_prefix "${!template_var}" "$dir/prefix-$kind" || fail "could not clone the $kind prefix"
    export WINEPREFIX=$dir/prefix-$kind WINEARCH=$kind
    K208_WINE_LOADER=$(k208_find_wine_loader "$kind") || fail "no Wine loader for a $kind prefix"
    export K208_WINE_LOADER WINELOADER=$K208_WINE_LOADER
    k208_start_wineserver
  fi
  round "$kind"
  if [ "$kind" != "$saved_arch" ]; then
    k208_stop_wine
    export WINEPREFIX=$saved_prefix WINEARCH=$saved_arch K208_WINE_LOADER=$saved_loader
    export WINELOADER=$saved_loader
  fi
}

round() {
  local kind=$1 folder=$dir/unpacked-$1 elsewhere=$dir/elsewhere-$1 first second
  mkdir "$folder" "$elsewhere"
  (cd "$folder" && "$cmake" -E tar xf "$archive") || fail "the archive does not unpack"

  # Two started at the same moment, as a double double-click would: exactly one runs,
  # the other ends at once and well.
  (cd "$elsewhere" && exec setsid "$wine_run" "$folder/k208z.exe" </dev/null >"$dir/first.log" 2>&1) &
  first=$!
  (cd "$elsewhere" && exec setsid "$wine_run" "$folder/k208z.exe" </dev/null >"$dir/second.log" 2>&1) &
  second=$!
  e2e_track "$first"
  e2e_track "$second"
  one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
  wait_for 60000 one_ended || fail "$kind: of two palettes started at once, neither ended"
  if kill -0 "$first" 2>/dev/null; then palette_pid=$first; else palette_pid=$second; fi
  local ended=$((first + second - palette_pid)) status=0
  wait "$ended" || status=$?
  [ "$status" -eq 0 ] || fail "$kind: the second start ended with status $status"
  e2e_wait_palette_window
  [ "$(visible_palettes)" -eq 1 ] || fail "$kind: $(visible_palettes) palettes show after two starts at once"
  e2e_palette_ended && fail "$kind: the palette that runs ended"

  click ComboBox2
  xdotool type --delay 40 'typed'
  typed() { [ "$(settings_text "$folder/k208.dat" | sed -n 3p)" = typed ]; }
  wait_for 5000 typed || fail "$kind: typed text did not reach k208.dat beside k208z.exe"

  local text_of_feedback='展開したフォルダー'
  (cd "$folder" && "$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --text "$text_of_feedback") ||
    fail "$kind: k208-cad-sim.exe feedback failed"
  [ -f "$folder/k208.ini" ] || fail "$kind: k208-cad-sim.exe did not write k208.ini beside itself"
  adopted() { [ "$(settings_text "$folder/k208.dat" | sed -n 3p)" = "$text_of_feedback" ]; }
  wait_for 5000 adopted || fail "$kind: the palette did not write the adopted text into k208.dat beside it"

  click Button2
  wait_for 10000 e2e_palette_ended || fail "$kind: the palette did not close within 10 s of 閉じる(&X)"
  wait "$palette_pid" || fail "$kind: the palette ended with status $?"
  palette_pid=
  [ -f "$folder/k208z.dat" ] || fail "$kind: closing did not write k208z.dat beside k208z.exe"

  local files
  files=$(cd "$folder" && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "k208-cad-sim.exe k208.dat k208.ini k208z-license.txt k208z.dat k208z.exe k208z.txt " ] ||
    fail "$kind: the unpacked folder holds: $files"
  [ -z "$(ls -A "$elsewhere")" ] || fail "$kind: files were written into the working folder: $(ls -A "$elsewhere")"
  echo "in a $kind prefix: one of two starts runs, typing and a feedback reach k208.dat, the close writes k208z.dat"
}

for kind in $prefix_kinds; do in_prefix "$kind"; done
echo "PASS"
