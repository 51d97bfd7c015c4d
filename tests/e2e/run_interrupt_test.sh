#!/usr/bin/env bash
# scripts/run without a display, interrupted as a terminal's Ctrl+C does it: SIGINT to
# the whole process group of its run step. The palette must close as its close button
# would, writing its PresetFile, and neither the virtual display nor the palette may be
# left behind.
#
#   run_interrupt_test.sh WINE_RUN RUN_STEP K208Z_EXE CLOSER_EXE
#
# RUN_STEP is scripts/lib/run-palette, run here on copies of the built programs. Needs
# WINEPREFIX as scripts/test sets it (a prepared prefix, which the run step uses as it
# is), xdotool, iconv and pgrep.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 4 "WINE_RUN RUN_STEP K208Z_EXE CLOSER_EXE" "$@"
e2e_init "$1"
run_step=$(realpath "$2")
mkdir "$dir/bin"
cp "$(realpath "$3")" "$dir/bin/k208z.exe"
cp "$(realpath "$4")" "$dir/bin/k208-close-palette.exe"
cd "$dir/bin"

write_cp932 100 850 300 200 0 1 '[3],W=2,H=2,D=0,(1),"ＭＳ ゴシック",-,-' 2 '注記' '寸法' 0 0 0 >k208z.dat
cp k208z.dat "$dir/seeded-k208z.dat"

# As a terminal starts a command: a process group of its own (job control on, which also
# leaves the job's SIGINT as it is instead of ignored), without the suite's display.
set -m
env -u DISPLAY bash "$run_step" "$dir/bin" </dev/null >"$dir/run.log" 2>&1 &
run_pid=$!
set +m
e2e_track "$run_pid"
running() { grep -q 'until interrupted' "$dir/run.log"; }
wait_for 120000 running || fail "the run step did not report its palette running:"$'\n'"$(cat "$dir/run.log")"

read -r display xvfb < <(sed -n \
  's/^no display: started a virtual one, \(:[0-9]*\) (Xvfb, process \([0-9]*\))$/\1 \2/p' "$dir/run.log")
[ -n "${xvfb:-}" ] || fail "the run step named no virtual display:"$'\n'"$(cat "$dir/run.log")"
kill -0 "$xvfb" || fail "no Xvfb runs as process $xvfb"
exe_window=$(DISPLAY=$display xdotool search --onlyvisible --name '^\[Kelvo\] k208：文字の作図$' | head -n 1)
exe=$(DISPLAY=$display xdotool getwindowpid "$exe_window")
[ -n "$exe" ] && kill -0 "$exe" || fail "no palette shows on $display"
# Read at start-up: from here on only the palette's close can bring it back.
rm k208z.dat

kill -INT -- "-$run_pid"
wait_for 30000 eval '! kill -0 "$run_pid" 2>/dev/null' ||
  fail "the run step did not end within 30 s of the interrupt:"$'\n'"$(cat "$dir/run.log")"
status=0
wait "$run_pid" || status=$?
echo "the run step ended with status $status after the interrupt"

[ -f k208z.dat ] || fail "the palette's close did not write k208z.dat:"$'\n'"$(cat "$dir/run.log")"
cmp -s "$dir/seeded-k208z.dat" k208z.dat ||
  fail "k208z.dat after the interrupt differs from the one the palette started with"
! kill -0 "$exe" 2>/dev/null || fail "the palette (process $exe) is still running"
! kill -0 "$xvfb" 2>/dev/null || fail "the virtual display $display (process $xvfb) is still running"
echo "the interrupt closed the palette, which wrote k208z.dat, and ended its display"
echo "PASS"
