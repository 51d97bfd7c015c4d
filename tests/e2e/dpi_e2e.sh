#!/usr/bin/env bash
# Both windows at 144 DPI (150 %), on a screen of 1920 × 1200 of its own and in a prefix
# of its own whose LogPixels is 144:
#   1. the layout tests of app_tests.exe pass at that DPI: every control where its row
#      puts it, scaled; every static text within its control in the control's own font
#      (GetTextExtentPoint32); every window inside its parent;
#   2. the real k208z.exe: the palette's client area is 1506 × 65, each panel scaled on
#      its own as MulDiv rounds (626 + 626 + 254 wide, 65 high), every control inside its
#      panel; the settings dialog's client area is 507 × 425 and every control of every
#      page inside its page, every page inside the tab control, its six tabs in sight at
#      once (no scroll arrows, each inside the strip).
#
#   dpi_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE APP_TESTS_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 4 "WINE_RUN K208Z_EXE PROBE_EXE APP_TESTS_EXE" "$@"
e2e_init "$1" "$3"
app_tests=$(realpath "$4")
cp "$(realpath "$2")" "$dir/k208z.exe"

# On a display of 1920 × 1200 and in a prefix of its own (scripts/lib/own-desktop, with
# K208_DISPLAY_SIZE), whose screen goes to 144 DPI for every program started after this.
[ "$(xdpyinfo | awk '/dimensions:/ { print $2; exit }')" = 1920x1200 ] ||
  fail "the display is not 1920 × 1200 (run under scripts/lib/own-desktop)"
K208_WINE_LOADER=${K208_WINE_LOADER:-$(k208_find_wine_loader "${WINEARCH:-win32}")}
export K208_WINE_LOADER
k208_set_wine_dpi 144 || fail "no prefix at 144 DPI"

# ---- 1. In-process, in the test's own windows ----

"$wine_run" "$app_tests" --gtest_filter='Layout.*' >"$dir/app_tests.log" 2>&1 || {
  cat "$dir/app_tests.log" >&2
  fail "the layout tests fail at 144 DPI"
}
grep -qx 'screen dpi=144' "$dir/app_tests.log" || {
  cat "$dir/app_tests.log" >&2
  fail "the layout tests did not run at 144 DPI"
}
echo "the layout tests pass at 144 DPI"

# ---- 2. k208z.exe from outside ----

# inside_parents ROOT: every window in ROOT's tree inside its parent (ROOT's client area
# for ROOT's children); prints what is not. Not the tab strip's scroll arrows, which
# Wine puts a pixel above the tab control at this DPI.
inside_parents() {
  probe tree "$1" | awk -v root="$1" '
    { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      h = v["hwnd"]; p[h] = v["parent"]; l[h] = v["left"]; t[h] = v["top"]
      r[h] = v["left"] + v["width"]; b[h] = v["top"] + v["height"]; n[++count] = h
      line[h] = substr($0, 1, 160) }
    END {
      sub(/^hwnd=/, "", root)
      for (i = 1; i <= count; i++) {
        h = n[i]; q = p[h]
        if (h == root || line[h] ~ / class=msctls_updown32 /) continue
        if (q == root) { pl = 0; pt = 0; pr = r[root] - l[root]; pb = b[root] - t[root] }
        else { pl = l[q]; pt = t[q]; pr = r[q]; pb = b[q] }
        if (l[h] < pl || t[h] < pt || r[h] > pr || b[h] > pb) print "outside its parent: " line[h]
      }
    }'
}
top_line() { probe top | awk -v h="hwnd=$1" '$1 == h'; }
dialog_shown() { [ -n "$(dialog_hwnd)" ]; }

e2e_open_palette
size="$(top_line "$palette" | field clientwidth) × $(top_line "$palette" | field clientheight)"
[ "$size" = "1506 × 65" ] || fail "the palette's client area is $size at 144 DPI, not 1506 × 65"
outside=$(inside_parents "$palette")
[ -z "$outside" ] || fail "in the palette at 144 DPI: $outside"
echo "the palette at 144 DPI: $size, every control inside its panel"

x_focus "$palette"
keys alt+s
wait_for 10000 dialog_shown || fail "Alt+S did not open the settings dialog"
dialog=$(dialog_hwnd)
size="$(top_line "$dialog" | field clientwidth) × $(top_line "$dialog" | field clientheight)"
[ "$size" = "507 × 425" ] || fail "the dialog's client area is $size at 144 DPI, not 507 × 425"
outside=$(inside_parents "$dialog")
[ -z "$outside" ] || fail "in the dialog at 144 DPI: $outside"
# The pages stand beside the tab control: each inside its area.
tabs=$(probe tree "$dialog" | awk '/ class=SysTabControl32 /' | field hwnd)
read -r tl tt tw th <<<"$(probe tree "$dialog" | awk -v h="hwnd=$tabs" '$1 == h' |
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         print v["left"], v["top"], v["width"], v["height"] }')"
pages=0
while read -r pl pt pw ph; do
  pages=$((pages + 1))
  ((pl >= tl && pt >= tt && pl + pw <= tl + tw && pt + ph <= tt + th)) ||
    fail "a page ($pl $pt $pw $ph) reaches out of the tab control ($tl $tt $tw $th)"
done < <(probe tree "$dialog" | awk '/ class=K208Window / && / text=[^ ]*\(&[0-5]\)$/' |
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         print v["left"], v["top"], v["width"], v["height"] }')
[ "$pages" -eq 6 ] || fail "the dialog shows $pages pages, not 6"
cut=$(tabs_whole "$dialog")
[ -z "$cut" ] || fail "the dialog's tabs at 144 DPI: $cut"
echo "the dialog at 144 DPI: $size, its six pages whole"
