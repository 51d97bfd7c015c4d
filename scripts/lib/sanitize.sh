# The sanitizer builds, for scripts/test and scripts/fuzz. Source it after setup.sh.
#   k208_build_sanitized       the native suite with AddressSanitizer and
#                              UndefinedBehaviorSanitizer in build/asan, built and run
#   k208_fuzz_build            the libFuzzer targets (clang) in build/fuzz
#   k208_fuzz_run SECONDS      each target for SECONDS, one result line each
#   k208_fuzz_smoke SECONDS    build, then a short run of each (a few seconds)
# Each returns non-zero on any failure, a crash or a sanitizer report.

# Debian's default clang and its libFuzzer and sanitizer runtimes, whichever version the
# release makes its default.
k208_packages_fuzz=(clang libclang-rt-dev)

# For the sanitized suite; a report is fatal and comes with a stack. libFuzzer sets its
# own ASan options, and the builds make every UBSan report fatal.
k208_asan_options=detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1
k208_ubsan_options=print_stacktrace=1:halt_on_error=1

k208_build_sanitized() {
  local dir=${1:-$k208_root/build/asan}
  k208_install "${k208_packages_native[@]}" || return 1
  echo "== native suite under AddressSanitizer + UndefinedBehaviorSanitizer ($dir)"
  cmake -S "$k208_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK208_SANITIZE=ON \
    >/dev/null || return 1
  cmake --build "$dir" -j"$(k208_jobs)" || return 1
  ASAN_OPTIONS=$k208_asan_options UBSAN_OPTIONS=$k208_ubsan_options \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 300 -j"$(k208_jobs)"
}

k208_fuzz_dir=$k208_root/build/fuzz
# The targets, each with the longest input it is given: the file readers get inputs
# longer than one read buffer of the line reader.
k208_fuzz_targets=(
  safe_str_to_int:1024 safe_str_to_float:1024 format_real:1024 split_fields:4096
  strip_blanks:4096 digits_of:4096 char_type_entry:4096
  settings_file:20000 preset_file:20000 feedback_file:20000
  settings_roundtrip:8192 preset_roundtrip:20000
)

k208_fuzz_compiler() {
  command -v clang++
}

k208_fuzz_build() {
  local cxx
  k208_install "${k208_packages_native[@]}" "${k208_packages_fuzz[@]}" || return 1
  cxx=$(k208_fuzz_compiler) || { echo "no clang++ found" >&2; return 1; }
  cmake -S "$k208_root" -B "$k208_fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DK208_FUZZ=ON >/dev/null || return 1
  cmake --build "$k208_fuzz_dir" -j"$(k208_jobs)" --target k208_fuzzers >/dev/null
}

# k208_fuzz_one NAME MAX_LEN SECONDS: one target, output to its log; the regression
# inputs and the seeds are read first, so a regression fails before any fuzzing. New
# inputs go to the build tree, never to the seed folders.
k208_fuzz_one() {
  local name=$1 max_len=$2 seconds=$3 src=$k208_root/tests/fuzz dirs=()
  local work=$k208_fuzz_dir/work/$name artifacts=$k208_fuzz_dir/artifacts/$name
  mkdir -p "$work" "$artifacts" "$k208_fuzz_dir/logs"
  [ -d "$src/regressions/$name" ] && dirs+=("$src/regressions/$name")
  [ -d "$src/corpus/$name" ] && dirs+=("$src/corpus/$name")
  UBSAN_OPTIONS=$k208_ubsan_options "$k208_fuzz_dir/bin/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" "${dirs[@]}" >"$k208_fuzz_dir/logs/$name.log" 2>&1
  echo $? >"$k208_fuzz_dir/logs/$name.rc"
}

# The result line of one finished target.
k208_fuzz_report() {
  local name=$1 log=$k208_fuzz_dir/logs/$1.log rc runs cov artifact
  rc=$(cat "$k208_fuzz_dir/logs/$name.rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | tr -dc '0-9')
  if [ "$rc" -eq 0 ]; then
    printf '  ok    %-20s %10s runs  cov %s\n' "$name" "${runs:-?}" "${cov:-?}"
    return 0
  fi
  artifact=$(sed -n "s/.*Test unit written to //p" "$log" | tail -1)
  printf '  FAIL  %-20s exit %s  %s  log %s\n' "$name" "$rc" "${artifact:-no input written}" "$log"
  grep -m3 -E 'ERROR: |property broken|runtime error' "$log" | sed 's/^/        /'
  return 1
}

k208_fuzz_run() {
  local seconds=${1:-60} jobs spec pids=() failed=0 caller_traps
  jobs=$(k208_jobs)
  echo "== fuzzing, ${seconds}s per target (logs in $k208_fuzz_dir/logs)"
  # An interrupt ends the targets started here; the caller's traps come back after.
  caller_traps=$(trap -p INT TERM)
  trap 'kill "${pids[@]}" 2>/dev/null; exit 130' INT TERM
  for spec in "${k208_fuzz_targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    k208_fuzz_one "${spec%%:*}" "${spec#*:}" "$seconds" &
    pids+=($!)
  done
  wait "${pids[@]}"
  trap - INT TERM
  eval "$caller_traps"
  for spec in "${k208_fuzz_targets[@]}"; do
    k208_fuzz_report "${spec%%:*}" || failed=1
  done
  return $failed
}

k208_fuzz_smoke() {
  k208_fuzz_build && k208_fuzz_run "${1:-5}"
}
