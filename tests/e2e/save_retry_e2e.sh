#!/usr/bin/env bash
# A save that another program refuses is made good: k208.dat catches up with what the
# palette shows within a couple of ticks, with no further change. The real k208z.exe
# under Wine, typed into with X input (xdotool), with k208_peer.exe as the other program:
#   1. while the peer holds k208.dat without sharing, typed letters cannot reach it; once
#      it lets go, k208.dat holds them within 2.5 s;
#   2. the same for a feedback (written by k208-cad-sim.exe) adopted while it was held;
#   3. short bursts of typing beside a reader that opens k208.dat in a loop, as the
#      drawing transform does: after each burst k208.dat holds the box's text within 2.5 s;
#   4. 100 bursts beside a slow reader (each read holds the file 5 ms, 5 ms apart): not
#      one is behind 1 s after its last key, the refused saves being retried on a timer of
#      their own rather than at the next poll;
# and what failed goes to the debugger's output, which Wine writes to the palette's stderr
# (Wine 8 on its channel warn+seh, later ones on +debugstr): the first start's loads that
# found no file, the saves that the hold refused.
#
#   save_retry_e2e.sh WINE_RUN K208Z_EXE CAD_SIM_EXE PEER_EXE
#
# Needs DISPLAY and WINEPREFIX as scripts/test sets them, xdotool, iconv and pgrep.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 WINE_RUN K208Z_EXE CAD_SIM_EXE PEER_EXE" >&2
  exit 2
fi
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_enter "$2=k208z.exe" "$3=k208-cad-sim.exe" "$4=k208_peer.exe"

line() { settings_text | sed -n "$1p"; }
text_is() { [ "$(line 3)" = "$1" ]; }
text_and_angle_are() { [ "$(line 3)" = "$1" ] && [ "$(line 4)" = "$2" ]; }

# debug_said PATTERN: a line the palette sent to the debugger matches (grep -E).
debug_said() { [ "$(e2e_debug_reports "$1")" -gt 0 ]; }
# refusals: the saves of k208.dat that the palette has told the debugger did not land.
refusals() { e2e_debug_reports 'save [^ ]*k208\.dat: '; }
# tried_while_held: waits until the palette has tried twice more to save since the count
# was taken (refused), so that the file's being unchanged says the hold kept it out;
# a wait for what the palette did, not for a time.
tried_while_held() {
  local since=$1
  more_refused() { [ "$(refusals)" -ge $((since + 2)) ]; }
  wait_for 10000 more_refused || fail "the palette tried no save while k208.dat was held"
}

WINEDEBUG=$e2e_debug_channels e2e_start_palette
e2e_wait_palette_window
click ComboBox2
xdotool type --delay 40 abc
wait_for 3000 text_is abc || fail "typing did not reach k208.dat: $(line 3)"

# ---- 1. Typed while k208.dat was held ----

e2e_start_peer hold-file k208.dat none held-1 release-1
wait_for 20000 test -e held-1 || fail "the peer did not take hold of k208.dat"
refused=$(refusals)
xdotool type --delay 40 def
tried_while_held "$refused"
text_is abc || fail "k208.dat changed while held without sharing: the hold kept nothing out"
touch release-1
released=$(now_ms)
wait_for 2500 text_is abcdef ||
  fail "k208.dat did not catch up within 2.5 s of the release: '$(line 3)', not 'abcdef'"
echo "typed text reached k208.dat $(($(now_ms) - released)) ms after the hold ended"
e2e_wait_peer

# ---- 2. Adopted while k208.dat was held ----

e2e_start_peer hold-file k208.dat none held-2 release-2
wait_for 20000 test -e held-2 || fail "the peer did not take hold of k208.dat"
# All five values given, so the tool does not read the held k208.dat.
"$wine_run" ./k208-cad-sim.exe feedback . --stamp-offset 5 --char-type '(無指定)' \
  --text 採用した文字 --angle 15 --vertical 0 --base-point 2 ||
  fail "k208-cad-sim.exe feedback failed"
tried_while_held "$(refusals)"
text_is abcdef || fail "k208.dat changed while held without sharing: the hold kept nothing out"
touch release-2
released=$(now_ms)
wait_for 2500 text_and_angle_are 採用した文字 15 ||
  fail "the adoption did not reach k208.dat within 2.5 s of the release:"$'\n'"$(settings_text)"
echo "adopted values reached k208.dat $(($(now_ms) - released)) ms after the hold ended"
e2e_wait_peer

# ---- 3. Bursts beside a reader in a loop ----

e2e_start_peer read-loop k208.dat stop-3 report-3
click ComboBox2
xdotool key End
expected=$(line 3)
bursts=15 behind=0
for i in $(seq 1 "$bursts"); do
  burst=$(printf '%s' "xyz" | cut -c$((i % 3 + 1)))q$((i % 10))
  xdotool type --delay 10 "$burst"
  expected+=$burst
  sleep 0.2
  text_is "$expected" || behind=$((behind + 1))
  wait_for 2500 text_is "$expected" ||
    fail "burst $i: k208.dat stayed behind the box: '$(line 3)', not '$expected'"
done
touch stop-3
e2e_wait_peer
echo "beside a reader in a loop ($(tr '\n' ' ' <report-3)): $behind of $bursts bursts found" \
  "k208.dat behind 200 ms after the burst; every one caught up within 2.5 s"

# ---- 4. Bursts beside a slow reader ----

e2e_start_peer read-loop k208.dat stop-4 report-4 5 5
click ComboBox2
xdotool key End
expected=$(line 3)
bursts=100 behind=0 slowest=0
for i in $(seq 1 "$bursts"); do
  burst=s$((i % 10))
  xdotool type --delay 10 "$burst"
  expected+=$burst
  typed=$(now_ms)
  wait_for 5000 text_is "$expected" ||
    fail "slow reader, burst $i: k208.dat stayed behind the box: '$(line 3)', not '$expected'"
  took=$(($(now_ms) - typed))
  [ "$took" -le 1000 ] || behind=$((behind + 1))
  [ "$took" -le "$slowest" ] || slowest=$took
done
touch stop-4
e2e_wait_peer
echo "beside a slow reader ($(tr '\n' ' ' <report-4)): $behind of $bursts bursts behind 1 s" \
  "after their last key; the slowest caught up in $slowest ms"
[ "$behind" -eq 0 ] || fail "$behind of $bursts bursts were behind 1 s after their last key"

click Button2
wait_for 10000 e2e_palette_ended || fail "the palette did not close within 10 s of 閉じる(&X)"
palette_pid=

# Read once the palette has ended: the relay of its output passes it on in blocks.
debug_said 'load [^ ]*k208z\.dat: NoFile' && debug_said 'load [^ ]*k208\.dat: NoFile' ||
  fail "the first start's loads did not tell the debugger that there was no file"
debug_said 'save [^ ]*k208\.dat: MoveFailed' ||
  fail "a save the hold refused did not tell the debugger which step failed"
echo "PASS"
