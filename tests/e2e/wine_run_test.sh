#!/usr/bin/env bash
# scripts/lib/wine-run, the Windows tests' emulator, with a stand-in for Wine's loader
# that plays what Wine does: a program that succeeds keeps its output its own; one that
# fails is followed by its exit status and Wine's error lines; Wine's own start-up failure,
# and Wine's crash after a test program passed, are started once more and said so, and
# nothing else is.
#
#   wine_run_test.sh WINE_RUN
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 WINE_RUN" >&2
  exit 2
fi
wine_run=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/k208-wine-run-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT

failures=0
fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

startup_line='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018'
crash_line='wine: Unhandled page fault on write access to 0000000000000000 at address 0000000140012F80 (thread 0120), starting debugger...'

# The stand-in loader: does what $dir/mode says, counts its starts, notes its personality
# and its environment.
cat >"$dir/loader" <<EOF
#!/usr/bin/env bash
n=\$((\$(cat "$dir/calls" 2>/dev/null || echo 0) + 1))
echo "\$n" >"$dir/calls"
cat /proc/self/personality >"$dir/personality"
echo "WINEDEBUG=\$WINEDEBUG WINEDLLOVERRIDES=\$WINEDLLOVERRIDES" >"$dir/env"
case \$(cat "$dir/mode") in
  ok) echo hello; echo '0024:fixme:x:y left to the caller' >&2
      echo '0024:err:font:init noise of a passing run' >&2; echo 'program stderr' >&2; exit 0 ;;
  crash) echo before; echo '$crash_line' >&2
         echo '0120:err:seh:start_debugger Couldn'"'"'t start debugger' >&2; exit 5 ;;
  silent) exit 3 ;;
  startup-once) if [ "\$n" -eq 1 ]; then echo '$startup_line' >&2; exit 1; fi; echo hello; exit 0 ;;
  startup-always) echo '$startup_line' >&2; exit 1 ;;
  startup-after-output) echo partial; echo '$startup_line' >&2; exit 1 ;;
  segv-after-pass) echo '[  PASSED  ] 1 test.'; if [ "\$n" -eq 1 ]; then kill -SEGV \$\$; fi; exit 0 ;;
  segv) echo before; kill -SEGV \$\$ ;;
esac
EOF
chmod +x "$dir/loader"

# run_case NAME MODE STATUS CALLS STDOUT STDERR_MUST… -- STDERR_MUST_NOT…
run_case() {
  case_name=$1
  local mode=$2 want_status=$3 want_calls=$4 want_out=$5 status=0 pattern must=1
  shift 5
  echo "$mode" >"$dir/mode"
  rm -f "$dir/calls"
  K208_WINE_LOADER="$dir/loader" WINEPREFIX="$dir/prefix" DISPLAY=:99 WINEDEBUG=-all \
    "$wine_run" program.exe --flag >"$dir/out" 2>"$dir/err" </dev/null || status=$?
  [ "$status" -eq "$want_status" ] || fail "exit status $status, not $want_status"
  [ "$(cat "$dir/calls")" -eq "$want_calls" ] || fail "loader started $(cat "$dir/calls") times, not $want_calls"
  [ "$(cat "$dir/out")" = "$want_out" ] || fail "stdout is '$(cat "$dir/out")', not '$want_out'"
  for pattern in "$@"; do
    if [ "$pattern" = -- ]; then
      must=0
      continue
    fi
    if grep -qF -- "$pattern" "$dir/err"; then
      [ "$must" -eq 1 ] || fail "stderr holds '$pattern':"$'\n'"$(cat "$dir/err")"
    else
      [ "$must" -eq 0 ] || fail "stderr lacks '$pattern':"$'\n'"$(cat "$dir/err")"
    fi
  done
}

run_case succeeds ok 0 1 hello 'program stderr' '0024:fixme:x:y' -- 'err:font' 'wine-run:'
run_case crashes crash 5 1 before 'program.exe --flag ended with exit status 5 (0x05)' \
  'wine-run: Wine reported:' "  $crash_line" "Couldn't start debugger"
run_case fails_silently silent 3 1 '' 'ended with exit status 3 (0x03)' \
  'Wine reported nothing on its error channel'
run_case start_failure_retried startup-once 0 2 hello 'starting it once more' "  $startup_line" -- \
  'ended with exit status'
run_case start_failure_twice startup-always 1 2 '' 'starting it once more' \
  'ended with exit status 1 (0x01)' "  $startup_line"
run_case failure_after_output_not_retried startup-after-output 1 1 partial \
  'ended with exit status 1 (0x01)' -- 'starting it once more'
run_case wine_crash_after_passing_retried segv-after-pass 0 2 $'[  PASSED  ] 1 test.\n[  PASSED  ] 1 test.' \
  'killed by SIGSEGV after its tests had passed; starting it once more' -- 'ended with exit status'
run_case segfault_not_retried segv 139 1 before 'ended with exit status 139 (0x8B)' \
  'killed by SIGSEGV' -- 'starting it once more'

case_name=environment
grep -q 'WINEDEBUG=-all,err+all ' "$dir/env" || fail "Wine's error channel is not on: $(cat "$dir/env")"
grep -q 'winedbg.exe=d' "$dir/env" || fail "Wine's debugger is not off: $(cat "$dir/env")"
# ADDR_NO_RANDOMIZE, where this machine lets a process turn randomisation off.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  (($(printf '%d' "0x$(cat "$dir/personality")") & 0x0040000)) ||
    fail "the loader ran with address space randomisation (personality $(cat "$dir/personality"))"
fi

# With Wine's preloader beside the loader, which reserves Wine's addresses itself, the
# loader runs as it is, randomisation left on.
case_name=preloader
printf '#!/bin/sh\n' >"$dir/loader-preloader"
chmod +x "$dir/loader-preloader"
run_case preloader ok 0 1 hello
(($(printf '%d' "0x$(cat "$dir/personality")") & 0x0040000)) &&
  fail "the loader ran without randomisation though its preloader is there"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
