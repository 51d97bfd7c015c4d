#!/usr/bin/env bash
# A second start finds the palette again. The palette runs, minimised; k208z.exe started
# once more from the same folder:
#   1. ends by itself, and touches no file (k208.dat and k208z.dat as they were, nothing
#      new in the folder);
#   2. the running palette is back: no longer minimised, the foreground window, no
#      window above it.
# Then the same with the palette behind another window (`probe cover`).
#
#   second_start_e2e.sh WINE_RUN K208Z_EXE PROBE_EXE
set -euo pipefail

source "$(dirname "$0")/lib.sh"
e2e_usage 3 "WINE_RUN K208Z_EXE PROBE_EXE" "$@"
e2e_init "$1" "$3"
e2e_enter "$2=k208z.exe"

e2e_open_palette
first_pid=$palette_pid
state() { probe state "$palette"; }
iconic() { [ "$(state | field iconic)" = 1 ]; }
back() {
  local s
  s=$(state)
  [ "$(field iconic <<<"$s") $(field foreground <<<"$s") $(field above <<<"$s")" = "0 $palette 0" ]
}
# Every file of the folder but the scripts' own (the logs, the probe's cache): its
# checksum, size and last-write time.
folder() {
  (cd "$dir" && find . -type f ! -name '*.log' ! -name '.e2e-cache' -printf '%p %s %T@\n' | sort &&
    find . -type f ! -name '*.log' ! -name '.e2e-cache' -print0 | sort -z | xargs -0 md5sum)
}
written() { [ -f "$dir/k208.dat" ]; }

# Something for the second start to leave alone: k208.dat as the first one wrote it.
x_focus "$palette"
click CheckBox2
wait_for 10000 written || fail "a click on 下線 wrote no k208.dat"

# second_start WHAT: starts k208z.exe again from the folder, waits for it to end, and
# checks that the palette is back and that no file changed.
second_start() {
  local before after status=0
  before=$(folder)
  (cd "$dir" && exec setsid "$wine_run" "$dir/k208z.exe" </dev/null >"$dir/second.log" 2>&1) &
  local second=$!
  e2e_track "$second"
  wait "$second" || status=$?
  [ "$status" -eq 0 ] || { cat "$dir/second.log" >&2; fail "the second start ($1) ended with $status"; }
  kill -0 "$first_pid" 2>/dev/null || fail "the running palette ended at the second start ($1)"
  wait_for 10000 back || fail "the second start did not bring the palette back ($1): $(state)"
  after=$(folder)
  [ "$before" = "$after" ] || fail "the second start ($1) changed the folder:
$(diff <(echo "$before") <(echo "$after"))"
  echo "a second start ($1) ended, touched no file and brought the palette back: $(state)"
}

# ---- Minimised ----

probe send "$palette" 0x112 0xF020 0 >/dev/null || fail "the palette took no SC_MINIMIZE"
wait_for 10000 iconic || fail "the palette did not minimise: $(state)"
second_start "minimised"

# ---- Behind another window ----

read -r left top width height <<<"$(probe rect "$palette" |
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         print v["left"], v["top"], v["width"], v["height"] }')"
probe cover 30000 "$left" "$top" "$width" "$height" >"$dir/cover.log" &
e2e_track $!
wait_for 10000 cover_shown || fail "the probe's cover window did not show"
[ "$(state | field foreground)" != "$palette" ] || fail "the cover did not take the foreground"
second_start "behind another window"
