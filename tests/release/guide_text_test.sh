#!/usr/bin/env bash
# The guide's text file is made from Markdown as users read text: every mark turned into
# plain text, code page 932, CR LF after every line, lines wrapped to 78 columns without
# a line starting with 、 or 。 and without splitting a word (キャンセル(N), a file name,
# a name in 「」); a character that code page 932 cannot hold stops the build instead of
# becoming "?". The guide itself keeps to the same width and words.
#
#   guide_text_test.sh CMAKE GUIDE_TEXT_SCRIPT FIXTURE_DIR GUIDE_SOURCE
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 CMAKE GUIDE_TEXT_SCRIPT FIXTURE_DIR GUIDE_SOURCE" >&2
  exit 2
fi
cmake=$1 script=$2 fixtures=$3 guide=$4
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

# within_width TEXT: no line wider than 78 columns (a code page 932 byte is a column, so
# a full-width character takes two).
within_width() {
  LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 78 { print NR ": " length($0) " columns"; bad = 1 }
    END { exit bad }' "$1"
}
# whole_words SOURCE TEXT: every name in 「」, katakana word and ASCII word of the
# Markdown that the text holds at all (the pictures' files it does not) stands on one
# line of it.
whole_words() {
  iconv -f CP932 -t UTF-8 "$2" | tr -d '\r' | perl -CSD -e '
    my ($source) = @ARGV;
    open(my $in, "<:encoding(UTF-8)", $source) or die "$source: $!";
    my $markdown = do { local $/; <$in> };
    my @lines = map { s/^ +//r } split /\n/, do { local $/; <STDIN> };
    my $joined = join "", @lines;
    my %words;
    $words{$_} = 1 for $markdown =~ /(「[^「」\n]{1,14}」|[\x{30A1}-\x{30FA}\x{30FC}]{2,}|[A-Za-z0-9][A-Za-z0-9_.()-]*[A-Za-z0-9_)])/g;
    my $bad = 0;
    for my $word (sort keys %words) {
      next if index($joined, $word) < 0 || grep { index($_, $word) >= 0 } @lines;
      print "split: $word\n";
      $bad = 1;
    }
    exit $bad;' "$1"
}
within_width "$work/guide.txt" || fail "lines of the fixture too wide (above)"
whole_words "$fixtures/guide.md" "$work/guide.txt" || fail "words of the fixture split (above)"

convert "$guide" "$work/k208z.txt" || fail "the guide did not convert"
within_width "$work/k208z.txt" || fail "lines of the guide too wide (above)"
whole_words "$guide" "$work/k208z.txt" || fail "words of the guide split (above)"

printf '# 見出し\n\nZoë の名前\n' >"$work/foreign.md"
if convert "$work/foreign.md" "$work/foreign.txt" 2>"$work/error"; then
  fail "a character that code page 932 cannot hold was converted"
fi
grep -q 'code page 932' "$work/error" || fail "the error does not say why:"$'\n'"$(cat "$work/error")"
[ ! -e "$work/foreign.txt" ] || fail "a failed conversion left a text file behind"
echo "PASS"
