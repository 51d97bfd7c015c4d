#!/usr/bin/env bash
# The guide's text file is made from Markdown as users read text: every mark turned into
# plain text, code page 932, CR LF after every line, lines wrapped to 78 columns without
# a line starting with 、 or 。 and without breaking a file name; a character that code
# page 932 cannot hold stops the build instead of becoming "?".
#
#   guide_text_test.sh CMAKE GUIDE_TEXT_SCRIPT FIXTURE_DIR
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 CMAKE GUIDE_TEXT_SCRIPT FIXTURE_DIR" >&2
  exit 2
fi
cmake=$1 script=$2 fixtures=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/k208-guide.XXXXXX")
trap 'rm -rf "$work"' EXIT

convert() { "$cmake" -DSOURCE="$1" -DOUTPUT="$2" -DICONV="$(command -v iconv)" -P "$script"; }

convert "$fixtures/guide.md" "$work/guide.txt" || fail "the fixture did not convert"
# CR LF after every line and nowhere else.
lines=$(wc -l <"$work/guide.txt")
crlf=$(grep -c $'\r$' "$work/guide.txt" || true)
[ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$crlf of $lines lines end in CR LF"
[ "$(tail -c 2 "$work/guide.txt" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
  fail "the last line does not end in CR LF"
[ "$(tr -cd '\r' <"$work/guide.txt" | wc -c)" = "$lines" ] || fail "a CR stands inside a line"
text=$(iconv -f CP932 -t UTF-8 "$work/guide.txt" | tr -d '\r') ||
  fail "the text does not read back as code page 932"
if ! diff -u "$fixtures/guide.txt" <(printf '%s\n' "$text"); then
  fail "the text differs from the expected one (above)"
fi
# No line wider than 78 columns, but for one character hanging past them (a code page
# 932 byte is a column).
awk '{ sub(/\r$/, "") } length($0) > 80 { print NR ": " length($0) " columns"; bad = 1 }
  END { exit bad }' "$work/guide.txt" || fail "lines too wide (above)"

printf '# 見出し\n\nZoë の名前\n' >"$work/foreign.md"
if convert "$work/foreign.md" "$work/foreign.txt" 2>"$work/error"; then
  fail "a character that code page 932 cannot hold was converted"
fi
grep -q 'code page 932' "$work/error" || fail "the error does not say why:"$'\n'"$(cat "$work/error")"
[ ! -e "$work/foreign.txt" ] || fail "a failed conversion left a text file behind"
echo "PASS"
