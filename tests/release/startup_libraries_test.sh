#!/usr/bin/env bash
# k208z.exe loads at start only what the palette needs: the open-file dialog's library
# (comdlg32) and the printer's (winspool, with all they pull in) come when the settings
# dialog first needs them. Checked in its import table, then in the memory map of the
# running palette.
#
#   startup_libraries_test.sh WINE_RUN OBJDUMP K208Z_EXE
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 WINE_RUN OBJDUMP K208Z_EXE" >&2
  exit 2
fi
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init "$1"
objdump=$2 exe=$(realpath "$3")
dialog_only='comdlg32\.dll|winspool\.drv'

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || fail "objdump lists no imports of $exe"
echo "imports:" $imports
if grep -iEx "$dialog_only" <<<"$imports"; then
  fail "k208z.exe imports a library that only the settings dialog needs"
fi

cp "$exe" "$dir/k208z.exe"
e2e_start_palette
e2e_wait_palette_window
pid=$(e2e_palette_exe_pid)
loaded=$(grep -oiE '[^/ ]+\.(dll|drv)$' "/proc/$pid/maps" | LC_ALL=C sort -fu)
# Wine maps each library it loads from its file: the map names user32.dll for certain.
grep -qix 'user32\.dll' <<<"$loaded" || fail "the palette's memory map names no user32.dll:"$'\n'"$loaded"
echo "loaded with the palette's window shown:" $loaded
if grep -iEx "$dialog_only" <<<"$loaded"; then
  fail "the palette loads a library at start that only the settings dialog needs"
fi
echo "PASS"
