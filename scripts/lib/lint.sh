# clang-tidy over the sources, for scripts/test. Source it after setup.sh.
#   k208_lint [NATIVE_DIR [WINDOWS_DIR]]  the source files of the native tree's and the
#       32-bit Windows tree's compile database (build/native and build/windows unless
#       given; both configured before, which writes the databases and the generated
#       headers; no build needed, so it can run beside one), with the checks of
#       .clang-tidy. Prints each finding once and returns non-zero on any.
# The Windows tree's files are read by clang as the mingw-w64 target: its compiler's C++
# and Windows headers, clang's own for the compiler's built-in ones.

# k208_lint_windows_args CXX: sets k208_lint_args to the clang-tidy arguments that make
# clang read a file as the mingw-w64 compiler CXX would.
k208_lint_windows_args() {
  local cxx=$1 triple builtin dir
  triple=$("$cxx" -dumpmachine) || return 1
  # GCC's own headers (intrinsics, stddef.h, limits.h) are GCC's: clang has its own.
  builtin=$(dirname "$("$cxx" -print-file-name=include)") || return 1
  k208_lint_args=(--extra-arg=--target="$triple" --extra-arg=-nostdinc
    --extra-arg=-Wno-unknown-warning-option)
  local dirs=()
  mapfile -t dirs < <("$cxx" -xc++ -E -v /dev/null 2>&1 >/dev/null |
    sed -n '/^#include <...> search starts here:/,/^End of search list./{s/^ //p}' |
    xargs -r -n1 realpath -m)
  for dir in "${dirs[@]}"; do
    case $dir in */c++ | */c++/*) k208_lint_args+=(--extra-arg=-isystem"$dir") ;; esac
  done
  k208_lint_args+=(--extra-arg=-isystem"$(clang -print-resource-dir)/include")
  for dir in "${dirs[@]}"; do
    case $dir in */c++ | */c++/* | "$builtin"/include | "$builtin"/include-fixed) ;;
      *) k208_lint_args+=(--extra-arg=-isystem"$dir") ;;
    esac
  done
}

# k208_lint_sources DIR TREE: "SIZE TREE FILE" for each of the project's own source
# files in DIR's compile database (not GoogleTest's, nor one the build made).
k208_lint_sources() {
  [ -f "$1/compile_commands.json" ] || { echo "no compile database in $1" >&2; return 1; }
  python3 - "$1/compile_commands.json" "$2" "$k208_root" <<'EOF'
import json, os, sys
root = os.path.realpath(sys.argv[3]) + os.sep
files = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not os.path.relpath(path, root).startswith("build"):
        files.add(path)
for path in sorted(files):
    print(os.path.getsize(path), sys.argv[2], path)
EOF
}

k208_lint() {
  local native=${1:-$k208_root/build/native} windows=${2:-$k208_root/build/windows}
  local out cxx list status=0 start=$SECONDS
  k208_install "${k208_packages_lint[@]}" || return 1
  # The compiler of the Windows tree's files, as its compile database names it.
  cxx=$(python3 -c 'import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
print(entry["arguments"][0] if "arguments" in entry else shlex.split(entry["command"])[0])' \
    "$windows/compile_commands.json" 2>/dev/null)
  [ -n "$cxx" ] || { echo "no compile database in $windows" >&2; return 1; }
  k208_lint_windows_args "$cxx" || return 1
  list=$(k208_lint_sources "$native" native) || return 1
  # A test both trees build is read once, natively; the product's files twice, since
  # the 32-bit tree's sizes differ.
  list+=$'\n'$(k208_lint_sources "$windows" windows |
    awk -v tests="$k208_root/tests/" -v native="$list" '
      function path(line) { sub(/^[^ ]+ [^ ]+ /, "", line); return line }
      BEGIN { n = split(native, lines, "\n"); for (i = 1; i <= n; i++) seen[path(lines[i])] = 1 }
      { file = path($0) }
      !(index(file, tests) == 1 && (file in seen))') || return 1
  out=$(mktemp -d) || return 1
  echo "== clang-tidy over $native and $windows"
  # Both trees' files in one queue, the largest first, so that no processor idles
  # while a long file finishes last.
  sort -rn <<<"$list" | cut -d' ' -f2- | nl -w1 -s' ' |
    xargs -r -d '\n' -P"$(k208_jobs)" -I{} sh -c '
      n=${1%% *} rest=${1#* } native=$2 windows=$3 out=$4
      tree=${rest%% *} file=${rest#* }
      shift 4
      if [ "$tree" = native ]; then set -- -p "$native"; else set -- -p "$windows" "$@"; fi
      clang-tidy --quiet "$@" "$file" >"$out/$n.log" 2>&1 || echo "$tree $file" >"$out/$n.failed"' \
      sh {} "$native" "$windows" "$out" "${k208_lint_args[@]}"
  # A finding in a header shows in every file that includes it: each once.
  if compgen -G "$out/*.failed" >/dev/null; then
    status=1
    awk 'FNR == 1 { keep = 1 }
      /^[0-9]+ warnings? (and [0-9]+ errors? )?(generated|treated as errors)|^Error while processing / { next }
      /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { keep = !seen[$0]++ }
      keep' "$out"/*.log
    echo "clang-tidy: findings in these files:" >&2
    sort "$out"/*.failed >&2
  fi
  rm -rf "$out"
  echo "== clang-tidy: $([ "$status" -eq 0 ] && echo clean || echo FAILED) in $((SECONDS - start)) s"
  return $status
}
