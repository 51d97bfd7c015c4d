#!/bin/bash
# include_paths_test.sh CXX TARGET=DIRS=ALLOWED=FORBIDDEN…: with a target's include
# directories (DIRS, colon-separated), its own layer's header ALLOWED must compile and
# each of FORBIDDEN (comma-separated), a header of a layer it does not link, must not be
# found.
set -u
export LC_ALL=C  # the compiler's "No such file" in English
cxx=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/k208-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for spec in "$@"; do
  IFS='=' read -r target dirs allowed forbidden <<<"$spec"
  flags=()
  IFS=':' read -ra paths <<<"$dirs"
  for path in "${paths[@]}"; do flags+=(-I "$path"); done
  printf '#include "%s"\n' "$allowed" >"$work/allowed.cpp"
  if ! "$cxx" -std=c++20 -fsyntax-only "${flags[@]}" "$work/allowed.cpp" 2>"$work/log"; then
    echo "FAIL $target: its own $allowed does not compile:"; cat "$work/log"; failed=1
  fi
  IFS=',' read -ra headers <<<"$forbidden"
  for header in "${headers[@]}"; do
    printf '#include "%s"\n' "$header" >"$work/forbidden.cpp"
    if "$cxx" -std=c++20 -fsyntax-only "${flags[@]}" "$work/forbidden.cpp" 2>"$work/log"; then
      echo "FAIL $target reaches $header"; failed=1
    elif ! grep -q "$header: No such file" "$work/log"; then
      echo "FAIL $target: $header failed otherwise than by not being found:"; cat "$work/log"; failed=1
    else
      echo "ok   $target does not reach $header"
    fi
  done
done
exit $failed
