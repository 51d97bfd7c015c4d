#!/usr/bin/env bash
# Two builds of one source in two folders give the same release archive, byte for byte,
# so its published SHA-256 can be checked by anyone who builds that commit. The source is
# copied twice first (edits made meanwhile reach neither), the second copy and its tree
# at paths of other lengths, built under another umask and time zone. Each archive's
# entries are dated by the commit, as SOURCE_DATE_EPOCH says (set from git here), and
# neither executable carries a link time. Only the packaged programs are built.
#
#   reproducible_test.sh CMAKE SOURCE_DIR TOOLCHAIN_FILE OBJDUMP
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 CMAKE SOURCE_DIR TOOLCHAIN_FILE OBJDUMP" >&2
  exit 2
fi
cmake=$1 source=$2 toolchain=$3 objdump=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/k208-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=1767225600
fi
export SOURCE_DATE_EPOCH
expected_date=$(TZ=UTC date -d "@$((SOURCE_DATE_EPOCH / 2 * 2))" '+%Y%m%d.%H%M%S')

# The source as it stands, without its build trees.
list_source() {
  git -C "$source" ls-files -z -co --exclude-standard 2>/dev/null ||
    (cd "$source" && find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0)
}
for copy in "$work/s" "$work/second-source-copy"; do
  mkdir "$copy"
  list_source | (cd "$source" && tar --null --ignore-failed-read -T - -cf -) | (cd "$copy" && tar -xf -) ||
    fail "cannot copy the source"
done
case $toolchain in
  "$source"/*) toolchain_in_copy=${toolchain#"$source"/} ;;
  *) toolchain_in_copy=$toolchain ;;
esac

# build SOURCE TREE: configures TREE afresh and makes the archive there; prints its path.
build() {
  "$cmake" -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$(cd "$1" && realpath "$toolchain_in_copy")" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$2.log" 2>&1 &&
    "$cmake" --build "$2" --target package -j"$jobs" >>"$2.log" 2>&1 ||
    fail "the build in $2 failed:"$'\n'"$(tail -30 "$2.log")"
  local archives=("$2"/k208-*.zip)
  [ ${#archives[@]} = 1 ] && [ -f "${archives[0]}" ] || fail "no single archive in $2: ${archives[*]}"
  echo "${archives[0]}"
}

first=$(build "$work/s" "$work/a")
second=$( (umask 027 && TZ=Asia/Tokyo build "$work/second-source-copy" "$work/a-second-tree-elsewhere") )
for archive in "$first" "$second"; do
  (cd "$(dirname "$archive")" && sha256sum --check --strict --quiet "$(basename "$archive").sha256") ||
    fail "$archive.sha256 does not check"
  # zipinfo -T: the date of each entry as yyyymmdd.hhmmss.
  dates=$(zipinfo -T -s "$archive" | awk 'NF >= 8 && $1 ~ /^-/ { print $(NF-1) }' | sort -u)
  [ "$dates" = "$expected_date" ] ||
    fail "the entries of $archive are dated $dates, not by the commit ($expected_date)"
  names=$(zipinfo -1 "$archive" | tr '\n' ' ')
  [ "$names" = "$(zipinfo -1 "$archive" | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "the entries of $archive are not in name order: $names"
done

for exe in k208z.exe k208-cad-sim.exe; do
  stamp=$("$objdump" -p "$work/a/bin/$exe" | awk '/^Time\/Date/ { $1 = ""; print }')
  [[ "$stamp" == *1970* ]] || fail "$exe carries a link time:$stamp"
done

if ! cmp -s "$first" "$second"; then
  mkdir "$work/x" "$work/y"
  (cd "$work/x" && unzip -q "$first") && (cd "$work/y" && unzip -q "$second")
  diff -r "$work/x" "$work/y" >&2 || true
  zipinfo -v "$first" >"$work/x.info"
  zipinfo -v "$second" >"$work/y.info"
  diff "$work/x.info" "$work/y.info" | grep -v 'Archive:' | head -40 >&2 || true
  fail "the two trees' archives differ (above)"
fi
cmp -s "$first.sha256" "$second.sha256" || fail "the two SHA-256 files differ"
echo "PASS: $(cut -d' ' -f1 "$first.sha256")  $(basename "$first")"
