#!/usr/bin/env bash
# The program's name and version, as the file's properties and the palette show them:
#   1. the version resource of k208z.exe describes it by its Japanese title, with the
#      version and the copyright; its icon has a 256-pixel image beside 16, 32 and 48;
#   2. バージョン情報 of the palette's system menu (Alt+Space, then V) shows the title,
#      the version and the copyright in a box owned by the palette, never an unowned
#      window that a starting instance would count; Enter closes it.
#
#   version_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 3 "WINE_RUN K208Z_EXE PROBE_EXE" "$@"
e2e_init "$1" "$3"
e2e_enter "$2=k208z.exe"
title='[Kelvo] k208：文字の作図'

# ---- 1. The file ----

exe="Z:${dir//\//\\}\\k208z.exe"  # its Windows path
resource=$(probe version "$exe") || fail "k208z.exe has no version resource"
value() { awk -v n="$1=" 'index($0, n) == 1 { print substr($0, length(n) + 1) }' <<<"$resource"; }
[ "$(value FileDescription)" = "$title" ] ||
  fail "the file's description is '$(value FileDescription)', not '$title'"
version=$(value FileVersion)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the file's version is '$version'"
copyright=$(value LegalCopyright)
[[ $copyright == Copyright* ]] || fail "the file's copyright is '$copyright'"
echo "the version resource: $title, $version, $copyright"
sizes=$(probe icons "$exe" | field width | sort -n | tr '\n' ' ')
[ "$sizes" = "16 32 48 256 " ] || fail "the icon's images are $sizes"
echo "the icon's images: $sizes"

# ---- 2. バージョン情報 ----

e2e_open_palette
box() { probe top | awk -v o="owner=$palette" '/ class=#32770 / && $0 ~ " " o " "' | field hwnd | head -n 1; }
box_shown() { [ -n "$(box)" ]; }
box_gone() { [ -z "$(box)" ]; }
x_focus "$palette"
menu_shown() { probe top | grep -q ' class=#32768 '; }
if e2e_window_manager; then
  # A window manager keeps Alt+Space for a menu of its own (openbox's and GNOME's do): the
  # system menu is asked for as Alt+Space asks the window, by a probe of its own, as the
  # menu holds the message until it closes.
  "$wine_run" "$probe_exe" send "$palette" 0x0112 0xF100 0x20 >/dev/null 2>&1 &
  e2e_track $!
else
  keys alt+space
fi
wait_for 10000 menu_shown || fail "Alt+Space opened no system menu"
keys v
wait_for 10000 box_shown || fail "バージョン情報 of the system menu showed no box over the palette"
shown=$(probe tree "$(box)" | field text | tr '\n' ' ')
for part in "$title" "$version" "$copyright"; do
  [[ $shown == *"$part"* ]] || fail "the box does not show '$part': $shown"
done
unowned=$(probe top | awk '/ owner=0x0 /' | grep -cF "text=$title" || true)
[ "$unowned" -eq 1 ] || fail "$unowned unowned windows carry the title while the box is open"
echo "the system menu's バージョン情報: $shown"
keys Return
wait_for 10000 box_gone || fail "Enter did not close the box"
