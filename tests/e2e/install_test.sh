#!/usr/bin/env bash
# `cmake --install BUILD_DIR --prefix DIR` into an empty folder installs exactly the
# named files, each a copy of the one built.
#
#   install_test.sh CMAKE BUILD_DIR RELATIVE_PATH=BUILT_FILE…
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 CMAKE BUILD_DIR RELATIVE_PATH=BUILT_FILE..." >&2
  exit 2
fi
cmake=$1 build=$2
shift 2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/k208-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" || fail "cmake --install failed"

expected=()
for pair in "$@"; do
  path=${pair%%=*} built=${pair#*=}
  expected+=("$path")
  [ -f "$prefix/$path" ] || fail "$path was not installed"
  cmp -s "$built" "$prefix/$path" || fail "the installed $path differs from $built"
done

installed=$(cd "$prefix" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
[ "$installed" = "$wanted" ] ||
  fail "installed files:"$'\n'"$installed"$'\n'"expected exactly:"$'\n'"$wanted"
echo "installed into the prefix: $(echo $installed)"
