# Shared by the end-to-end scripts: the real k208z.exe under Wine in a folder of its own,
# and what a script needs around it. Source it after `set -euo pipefail`; it needs
# DISPLAY and WINEPREFIX as scripts/test sets them (an Xvfb display without a window
# manager, a prepared prefix).
#   e2e_init WINE_RUN            checks the tools, makes $dir and cleans it up at exit
#   e2e_start_palette [DIR [CWD]] starts DIR/k208z.exe (default $dir); sets palette_pid
#   e2e_wait_palette_window      waits for its window; sets window
#   e2e_track PID                ends PID (a wine-run of this script's) at exit too
#   e2e_start_peer ARGS…         starts $dir/k208_peer.exe ARGS… from $dir; sets peer_pid
#   click CONTROL                a left click into a control of the row layout

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${dir:-}/palette.log" ]; then
    echo "the palette's output:" >&2
    cat "$dir/palette.log" >&2
  fi
  exit 1
}

e2e_tracked=()
palette_pid=
window=

e2e_cleanup() {
  # Only what this script started.
  local pid
  for pid in $palette_pid "${e2e_tracked[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${dir:-}" ] && rm -rf "$dir"
}

e2e_track() { e2e_tracked+=("$1"); }

e2e_init() {
  wine_run=$(realpath "$1")
  [ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] ||
    fail "DISPLAY and WINEPREFIX must be set (run through scripts/test)"
  local tool
  for tool in xdotool iconv pgrep; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  dir=$(mktemp -d "${TMPDIR:-/tmp}/k208-e2e.XXXXXX")
  trap e2e_cleanup EXIT
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for MS COMMAND…: polls COMMAND every 100 ms until it succeeds or MS have passed.
wait_for() {
  local deadline=$(($(now_ms) + $1))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Lines in UTF-8 as code page 932 with CR LF, the form of every file of the palette.
write_cp932() {
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done | iconv -f UTF-8 -t CP932
}

# k208.dat (or the file given) in UTF-8, without the CRs; empty while there is none.
settings_text() {
  local file=${1:-k208.dat}
  [ -f "$file" ] || return 0
  iconv -f CP932 -t UTF-8 "$file" | tr -d '\r'
}

# Starts DIR/k208z.exe (default $dir), detached from the terminal's signals, in the
# working folder CWD (default DIR).
e2e_start_palette() {
  local folder=$(realpath "${1:-$dir}")
  local cwd=${2:-$folder}
  (cd "$cwd" && exec setsid "$wine_run" "$folder/k208z.exe" </dev/null >"$dir/palette.log" 2>&1) &
  palette_pid=$!
}

# The k208z.exe process that wine-run started (other programs may show windows with the
# same title: the settings dialog of a test, say).
e2e_palette_exe_pid() { pgrep -P "$palette_pid" -f 'k208z\.exe' | head -n 1; }

e2e_palette_window() {
  local exe
  exe=$(e2e_palette_exe_pid)
  [ -n "$exe" ] || return 1
  window=$(xdotool search --all --onlyvisible --pid "$exe" --name '^\[Kelvo\] k208：文字の作図$' |
    head -n 1) || return 1
  [ -n "$window" ]
}

e2e_wait_palette_window() {
  wait_for "${1:-60000}" e2e_palette_window || fail "the palette's window did not appear"
}

e2e_palette_ended() { ! kill -0 "$palette_pid" 2>/dev/null; }

# The other program beside the palette (copied to $dir as k208_peer.exe); its paths are
# relative to $dir, its output goes to $dir/peer.log.
e2e_start_peer() {
  (cd "$dir" && exec setsid "$wine_run" ./k208_peer.exe "$@" </dev/null >>"$dir/peer.log" 2>&1) &
  peer_pid=$!
  e2e_track "$peer_pid"
}

# Waits for the peer started last to end well.
e2e_wait_peer() {
  local status=0
  wait "$peer_pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$dir/peer.log" >&2; fail "k208_peer ended with status $status"; }
}

# The row layout (client 1003 × 43): Panel1, Panel2 and Panel3 stand at left 0, 417 and
# 834. Without a window manager the X11 window is the client area, so these are also the
# points within the X11 window.
declare -A panel_left=([Panel1]=0 [Panel2]=417 [Panel3]=834)
# control: panel, left, top, width, height within the panel
declare -A controls=(
  [ComboBox1]="Panel1 58 0 351 21"
  [ComboBox2]="Panel1 2 20 407 21"
  [ComboBox3]="Panel2 42 0 127 21"
  [CheckBox1]="Panel2 176 2 57 17"
  [ComboBox4]="Panel2 272 0 137 21"
  [ComboBox5]="Panel2 42 20 63 21"
  [ComboBox6]="Panel2 150 20 119 21"
  [CheckBox2]="Panel2 272 23 48 17"
  [CheckBox3]="Panel2 320 23 48 17"
  [CheckBox4]="Panel2 368 23 48 17"
  [Button1]="Panel3 0 4 73 33"
  [Button2]="Panel3 80 4 81 33"
)

# click CONTROL: a left click into the control in $window; into the left part of an
# editable combo box's edit field, off its drop-down button, and onto a check box's square.
click() {
  local panel left top width height x y
  read -r panel left top width height <<<"${controls[$1]}"
  x=$((panel_left[$panel] + left + 8))
  y=$((top + height / 2))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
