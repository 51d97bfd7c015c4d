# Shared by the end-to-end scripts: the real k208z.exe under Wine in a folder of its own,
# and what a script needs around it. Source it after `set -euo pipefail`; it needs
# DISPLAY and WINEPREFIX as scripts/test sets them (an Xvfb display without a window
# manager, a prepared prefix).
#   e2e_usage COUNT TEXT "$@"    the usage and exit 2 unless COUNT arguments
#   e2e_init WINE_RUN [PROBE_EXE]  checks the tools, makes $dir and cleans it up at exit
#   e2e_start_palette [DIR [CWD [EXE]]]  starts DIR/EXE (default $dir/k208z.exe); sets palette_pid
#   e2e_debug_reports PATTERN    how many lines the palette sent to the debugger match
#                                "k208: PATTERN" (grep -E), once started with
#                                WINEDEBUG=$e2e_debug_channels
#   e2e_wait_palette_window      waits for its window; sets window
#   e2e_open_palette             both, on a preset file of its own; sets palette too
#   e2e_track PID                ends PID (a wine-run of this script's) at exit too
#   e2e_start_peer ARGS…         starts $dir/k208_peer.exe ARGS… from $dir; sets peer_pid
#   click CONTROL                a left click into a control of the row layout
#   e2e_use_probe PROBE_EXE      reads windows from outside with k208_probe.exe:
#     probe ARGS…                one of its commands (see tests/e2e/probe.cpp), answered
#                                by one k208_probe serve per script
#     palette_hwnd, dialog_hwnd, error_box_hwnd, cover_hwnd
#                                the palette, its settings dialog, an error box, the
#                                window of `probe cover`: HWNDs
#     palette_control NAME, dialog_control NAME
#                                a control's HWND (the dialog's found by its layout)
#     items NAME, click_entry NAME N
#                                a dialog's list box: its entries; a click on its N-th
#     focus_of ROOT, text_of HWND, style_of HWND, items_of HWND
#     x_focus HWND               X keyboard input to that window (no window manager here)
#     click_hwnd HWND [X Y]      a left click into a window (default: 8 px in, mid-height)
#     keys KEY…                  key presses (XTest) to whatever has the focus

# k208_wine: the loader started as scripts/test starts it.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/setup.sh"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${dir:-}/palette.log" ]; then
    echo "the palette's output:" >&2
    cat "$dir/palette.log" >&2
  fi
  exit 1
}

# A command that ends the script through set -e says which and where.
trap 'e2e_status=$?; fail "line $LINENO: \"$BASH_COMMAND\" ended with status $e2e_status"' ERR

e2e_tracked=()
palette_pid=
window=

# What the palette sends to the debugger, Wine writes to its stderr, palette.log: Wine 8
# on its channel warn+seh, later ones on +debugstr.
e2e_debug_channels=-all,warn+seh,+debugstr
# Wine 8 writes each line a second time as it dispatches it: counted once.
e2e_debug_reports() {
  grep -v ':dispatch_exception ' "$dir/palette.log" 2>/dev/null | grep -cE "\"k208: $1" || true
}

e2e_cleanup() {
  # Only what this script started and is still running: an ended one's PID may name
  # another program by now (they come round within a minute on a busy machine).
  local pid
  probe_serve_end
  for pid in $palette_pid "${e2e_tracked[@]}"; do
    k208_is_child "$pid" || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${dir:-}" ] && rm -rf "$dir"
}

e2e_track() { e2e_tracked+=("$1"); }

# e2e_usage COUNT ARGS_TEXT "$@": exits with the usage unless there are COUNT arguments.
e2e_usage() {
  local count=$1 text=$2
  shift 2
  [ $# -eq "$count" ] && return 0
  echo "usage: $(basename "$0") $text" >&2
  exit 2
}

e2e_init() {
  wine_run=$(realpath "$1")
  [ -z "${2:-}" ] || e2e_use_probe "$2"
  [ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] ||
    fail "DISPLAY and WINEPREFIX must be set (run through scripts/test)"
  local tool
  for tool in xdotool xmodmap iconv pgrep; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  dir=$(mktemp -d "${TMPDIR:-/tmp}/k208-e2e.XXXXXX")
  trap e2e_cleanup EXIT
}

# e2e_enter PROGRAM=NAME…: copies each program into the test folder as NAME and works
# there, as a user's copy next to its files would.
e2e_enter() {
  local pair
  for pair in "$@"; do cp "$(realpath "${pair%=*}")" "$dir/${pair##*=}"; done
  cd "$dir"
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

# Starts DIR/EXE (default $dir/k208z.exe), detached from the terminal's signals, in the
# working folder CWD (default DIR).
e2e_palette_exe=k208z.exe
e2e_start_palette() {
  local folder=$(realpath "${1:-$dir}")
  local cwd=${2:-$folder}
  e2e_palette_exe=${3:-k208z.exe}
  (cd "$cwd" && exec setsid "$wine_run" "$folder/$e2e_palette_exe" </dev/null >"$dir/palette.log" 2>&1) &
  palette_pid=$!
}

# The palette's process that wine-run started (other programs may show windows with the
# same title: the settings dialog of a test, say).
e2e_palette_exe_pid() {
  local pid
  pid=$(pgrep -P "$palette_pid" -f "${e2e_palette_exe//./\\.}" | head -n 1)
  if [ -z "$pid" ]; then
    # A 32-bit program in a 64-bit prefix: the loader's start.exe runs it as a process of
    # its own, which is no child of ours; it is the one of this prefix by that name.
    for pid in $(pgrep -f "\\\\${e2e_palette_exe//./\\.}\$"); do
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && break
      pid=
    done
  fi
  echo "$pid"
}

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

e2e_palette_ended() { ! k208_is_child "$palette_pid"; }

# e2e_open_palette: the palette started from $dir on a preset file that puts it at 100,100
# in its row with empty lists, its window waited for; sets palette to its HWND as the
# probe sees it.
e2e_open_palette() {
  (cd "$dir" && write_cp932 100 100 200 200 0 0 0 0 0 0 >k208z.dat)
  e2e_start_palette
  e2e_wait_palette_window
  palette=$(palette_hwnd)
  [ -n "$palette" ] || fail "the probe does not see the palette"
}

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

# layout_rows WINDOW: the rows of the layout table of WINDOW (palette or dialog) that the
# build writes from resources/PaletteLayout.h and resources/DialogLayout.h
# (layout_tables.cpp) to the file K208_LAYOUT_TABLES names: NAME KIND PARENT LEFT TOP
# WIDTH HEIGHT CAPTION, tab-separated, PARENT - for the window itself, in table order.
layout_rows() {
  [ -s "${K208_LAYOUT_TABLES:-}" ] ||
    fail "K208_LAYOUT_TABLES names no layout tables (run through ctest): ${K208_LAYOUT_TABLES:-unset}"
  awk -F '\t' -v OFS='\t' -v window="$1" '$1 == window { $1 = ""; print substr($0, 2) }' \
    "$K208_LAYOUT_TABLES"
}

# palette_place NAME: "LEFT TOP WIDTH HEIGHT" of the palette's control NAME within its
# client area in the row layout (client 1003 × 43), where the panels stand side by side in
# table order. Without a window manager the X11 window is the client area, so these are
# also the points within the X11 window.
palette_place() {
  layout_rows palette | awk -F '\t' -v name="$1" '
    $3 == "-" { left[$1] = row; top[$1] = 0; row += $6 }
    $3 != "-" { left[$1] = left[$3] + $4; top[$1] = top[$3] + $5 }
    $1 == name { print left[$1], top[$1], $6, $7; found = 1; exit }
    END { exit !found }'
}

# click CONTROL: a left click into the control in $window; into the left part of an
# editable combo box's edit field, off its drop-down button, and onto a check box's square.
click() {
  local left top width height x y
  read -r left top width height <<<"$(palette_place "$1")" || fail "no palette control $1"
  x=$((left + 8))
  y=$((top + height / 2))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# ---- Reading the windows from outside (k208_probe.exe) ----

# A Wine start per question took 0.1 to 0.4 s, so one `k208_probe serve` answers them
# all. It is started on the first question, in the prefix and on the display of that
# moment (again should they change), and reached through two FIFOs in a folder of its
# own, so that a probe in a subshell, a pipe or the background finds the same one; a lock
# gives each question its own answer. Only `probe cover`, whose window stays for a
# while, runs as a process of its own. e2e_cleanup ends the server.
probe_serve_dir= probe_failure=
e2e_use_probe() {
  probe_exe=$(realpath "$1")
  [ -n "$probe_serve_dir" ] || probe_serve_dir=$(mktemp -d "${TMPDIR:-/tmp}/k208-probe.XXXXXX")
}

# Straight through the loader when there is one: the palette has started Wine's helper
# processes already, so none can inherit this output (what wine-run guards against).
probe_process() {
  if [ -n "${K208_WINE_LOADER:-}" ]; then k208_wine "$probe_exe" "$@"; else "$wine_run" "$probe_exe" "$@"; fi
}

probe() {
  [ "${1:-}" != cover ] && [ -n "$probe_serve_dir" ] || { probe_process "$@"; return; }
  local args=() arg line log=
  for arg in "$@"; do
    arg=${arg//\\/\\\\}
    arg=${arg// /\\s}
    arg=${arg//$'\n'/\\n}
    args+=("${arg//$'\r'/\\r}")
  done
  printf -v line '%s ' "${args[@]}"
  exec {probe_lock}>>"$probe_serve_dir/lock"
  flock -w 60 "$probe_lock" || fail "probe $*: k208_probe serve stayed busy for 60 s"
  if ! probe_serve_start || ! probe_ask "${line% }"; then
    exec {probe_lock}>&-
    [ ! -s "$probe_serve_dir/log" ] || log=$'\n'"its stderr:"$'\n'$(cat "$probe_serve_dir/log")
    probe_serve_stop  # the next question starts afresh
    fail "probe $*: k208_probe serve did not answer: $probe_failure$log"
  fi
  exec {probe_lock}>&-
  [ -z "$probe_out" ] || printf '%s\n' "${probe_out%$'\n'}"
  [ -z "$probe_err" ] || printf '%s\n' "${probe_err%$'\n'}" >&2
  return "$probe_status"
}

probe_serve_start() {
  local d=$probe_serve_dir pid env="${WINEPREFIX:-}|${DISPLAY:-}|${K208_WINE_LOADER:-}" was=
  local start=
  read -r pid start 2>/dev/null <"$d/pid" || pid=
  read -r was 2>/dev/null <"$d/env" || was=
  if [ -n "$pid" ] && k208_is_process "$pid" "$start" && [ "$was" = "$env" ]; then
    probe_serve_pid=$pid probe_serve_started=$start
    return 0
  fi
  probe_serve_stop
  rm -f "$d/in" "$d/out"
  mkfifo "$d/in" "$d/out" || { probe_failure="no FIFOs in $d"; return 1; }
  # Both FIFOs opened for reading and writing: no open waits for the other side, and the
  # server never reads an end of its input between two questions.
  if [ -n "${K208_WINE_LOADER:-}" ]; then
    k208_wine_command
    (exec {probe_lock}>&- && exec "${k208_wine_cmd[@]}" "$probe_exe" serve <>"$d/in" 1<>"$d/out" 2>"$d/log") &
  else
    (exec {probe_lock}>&- && exec "$wine_run" "$probe_exe" serve <>"$d/in" 1<>"$d/out" 2>"$d/log") &
  fi
  probe_serve_pid=$!
  probe_serve_started=$(k208_process_start "$probe_serve_pid") || probe_serve_started=
  echo "$probe_serve_pid $probe_serve_started" >"$d/pid"
  echo "$env" >"$d/env"
}

# probe_ask LINE: LINE to the server; its answer in probe_status, probe_out, probe_err.
# The server's input stays open here until the answer is in: one just started may not
# have opened it yet, and a FIFO that nobody holds open drops what was written to it.
probe_ask() {
  local head line count errors i re=$'^\x1e([0-9]+) ([0-9]+) ([0-9]+)$'
  probe_out= probe_err=
  printf '%s\n' "$1" >&3 || { probe_failure="could not write"; return 1; }
  # Long enough for send, which waits up to 10 s for the window.
  probe_line head 30 || return 1
  [[ $head =~ $re ]] || { probe_failure="'$head' for the head of an answer"; return 1; }
  probe_status=${BASH_REMATCH[1]} count=${BASH_REMATCH[2]} errors=${BASH_REMATCH[3]}
  for ((i = 0; i < count + errors; i++)); do
    probe_line line 10 || return 1
    if ((i < count)); then probe_out+=$line$'\n'; else probe_err+=$line$'\n'; fi
  done
} <>"$probe_serve_dir/out" 3<>"$probe_serve_dir/in"

# probe_line VAR SECONDS: the next line of the answer (without a CR Wine may add), while
# the server lives and for at most SECONDS.
probe_line() {
  local part= got waited=0
  until IFS= read -r -t 1 got; do
    (($? > 128)) || { probe_failure="its output ended"; return 1; }
    part+=$got
    k208_is_process "$probe_serve_pid" "$probe_serve_started" || { probe_failure="it has ended"; return 1; }
    ((++waited < $2)) || { probe_failure="nothing for $2 s"; return 1; }
  done
  got=$part$got
  printf -v "$1" '%s' "${got%$'\r'}"
}

probe_serve_stop() {
  local pid start
  [ -n "$probe_serve_dir" ] || return 0
  read -r pid start 2>/dev/null <"$probe_serve_dir/pid" || return 0
  rm -f "$probe_serve_dir/pid"
  # Only while the PID is still the server's (k208_process_start).
  k208_is_process "$pid" "$start" || return 0
  kill "$pid" 2>/dev/null || return 0
  # Not this shell's child when a subshell started it: polled until it has gone.
  for _ in $(seq 1 40); do
    k208_is_process "$pid" "$start" || return 0
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
}

probe_serve_end() {
  probe_serve_stop
  [ -z "$probe_serve_dir" ] || rm -rf "$probe_serve_dir"
}

# field NAME: the value of NAME=… in the probe line on stdin; text runs to the line's end
# and comes back unescaped (a line break in it as the two characters \r or \n, though).
field() {
  awk -v name="$1" '{
    if (name == "text") {
      i = index($0, " text="); t = i ? substr($0, i + 6) : ($0 ~ /^text=/ ? substr($0, 6) : "")
      out = ""
      for (j = 1; j <= length(t); j++) {
        c = substr(t, j, 1)
        if (c == "\\" && substr(t, j + 1, 1) == "\\") j++
        out = out c
      }
      print out; next
    }
    for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) { print substr($i, length(name) + 2); break }
  }'
}

# A top-level window of the palette's title: unowned and topmost (the palette), owned by
# the palette (its dialog), or a message box owned by one of them.
palette_hwnd() {
  probe top | awk '/ owner=0x0 / && / text=\[Kelvo\] k208：文字の作図$/' | field hwnd | head -n 1
}
dialog_hwnd() {
  local palette
  palette=$(palette_hwnd)
  [ -n "$palette" ] || return 0
  probe top | awk -v o="owner=$palette" '$0 ~ " " o " " && / class=K208Window /' | field hwnd | head -n 1
}
# The window of `probe cover`.
cover_hwnd() { probe top | awk '/ text=k208_probe$/' | field hwnd | head -n 1; }
cover_shown() { [ -n "$(cover_hwnd)" ]; }
error_box_hwnd() { probe top | awk '/ class=#32770 / && !/ owner=0x0 /' | field hwnd | head -n 1; }

# tree_line HWND: the probe's line for HWND within its top-level window ROOT ($2).
tree_line() { probe tree "$2" | awk -v h="hwnd=$1" '$1 == h'; }
text_of() { probe tree "$1" | head -n 1 | field text; }
style_of() { probe top | awk -v h="hwnd=$1" '$1 == h' | field style; }
items_of() { probe items "$1"; }
# focus_of ROOT: the thread's focus window, or the empty text when none.
focus_of() {
  local f
  f=$(probe focus "$1" | field focus)
  [ "$f" = 0x0 ] || echo "$f"
}

# find_at ROOT LEFT TOP WIDTH HEIGHT: the outermost window at that place within ROOT's
# client area.
find_at() {
  probe tree "$1" | awk -v want="left=$2 top=$3 width=$4 height=$5" 'index($0, " " want " ") {
    print substr($1, 6); exit }'
}

# e2e_cached KEY COMMAND…: what COMMAND prints for KEY, asked once per script (a window
# keeps its HWND while the program runs, whether shown or hidden).
e2e_cached() {
  local file=$dir/.e2e-cache value
  value=$(awk -v k="$1" '$1 == k { print $2; exit }' "$file" 2>/dev/null)
  if [ -z "$value" ]; then
    value=$("${@:2}")
    [ -z "$value" ] || echo "$1 $value" >>"$file"
  fi
  echo "$value"
}

palette_control() { e2e_cached "palette:$1" palette_control_found "$1"; }
palette_control_found() {
  local left top width height
  read -r left top width height <<<"$(palette_place "$1")" || return 1
  find_at "$(palette_hwnd)" "$left" "$top" "$width" "$height"
}

# The dialog's controls by name, from its layout table: NAME PARENT LEFT TOP WIDTH HEIGHT
# CAPTION, one a line (PARENT - for the dialog itself).
dialog_layout_rows() { layout_rows dialog | cut -f 1,3-; }

# dialog_place NAME: "PAGE_CAPTION LEFT TOP WIDTH HEIGHT", the place within the page
# (PAGE_CAPTION - for the dialog's client area itself).
dialog_place() {
  dialog_layout_rows | awk -v name="$1" '
    { parent[$1] = $2; left[$1] = $3; top[$1] = $4; width[$1] = $5; height[$1] = $6
      caption[$1] = $7; page[$1] = ($2 == "PageControl1") }
    END {
      if (!(name in parent)) exit 1
      x = 0; y = 0; at = name
      while (at != "-" && !page[at]) { x += left[at]; y += top[at]; at = parent[at] }
      print (at == "-" ? "-" : caption[at]), x, y, width[name], height[name]
    }'
}

dialog_control() { e2e_cached "dialog:$1" dialog_control_found "$1"; }
dialog_control_found() {
  local root page x y width height
  root=$(dialog_hwnd)
  read -r page x y width height <<<"$(dialog_place "$1")" || return 1
  if [ "$page" != - ]; then
    # Within the page: every page has its controls at the same places.
    root=$(probe tree "$root" | awk -v t=" text=$page" 'substr($0, length($0) - length(t) + 1) == t' |
      field hwnd | head -n 1)
  fi
  find_at "$root" "$x" "$y" "$width" "$height"
}

# items NAME: the entries of the dialog's list box NAME, one a line.
items() { items_of "$(dialog_control "$1")" | grep -v '^selected='; }
# click_entry NAME N: a click on the N-th entry (from 1) of the dialog's list box NAME.
click_entry() { click_hwnd "$(dialog_control "$1")" 20 $((2 + 13 * ($2 - 1) + 6)); }

# The X window of HWND: the one Wine keeps in the window's properties, else the one at
# its client rectangle (the window manager's frame, or none, around it) or at its whole
# rectangle (Wine drawing the frame itself).
x_window_of() {
  local line xid X Y WIDTH HEIGHT SCREEN WINDOW
  # Wine names it; else the palette's X window that stands where the window does.
  xid=$(probe xwindow "$1" 2>/dev/null) && [ -n "$xid" ] && { echo "$xid"; return 0; }
  line=$(probe top | awk -v h="hwnd=$1" '$1 == h')
  for xid in $(xdotool search --onlyvisible --pid "$(e2e_palette_exe_pid)" --name '' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$xid")"
    if { [ "$X $Y $WIDTH" = "$(field clientleft <<<"$line") $(field clienttop <<<"$line") $(field clientwidth <<<"$line")" ] ||
      [ "$X $Y $WIDTH" = "$(field left <<<"$line") $(field top <<<"$line") $(field width <<<"$line")" ]; }; then
      echo "$xid"
      return 0
    fi
  done
  return 1
}

# x_focus HWND: X keyboard input to that window. Without a window manager nobody gives a
# window the X keyboard focus; Wine then hands the keys to the Win32 focus of the
# foreground window. Under one, the window is activated through it, as a click on its
# frame would: Wine then takes the focus when the window manager offers it
# (WM_TAKE_FOCUS) and leaves a focus set behind the window manager's back alone.
e2e_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
x_focus() {
  # Tried for a while: a window manager may still be placing the window, so that its X
  # window is not yet where Wine has it.
  wait_for 5000 x_focus_once "$1" || { echo "x_focus: $1 could not be given the focus" >&2; return 1; }
}
x_focus_once() {
  local xid
  xid=$(x_window_of "$1") || return 1
  if e2e_window_manager; then
    timeout 5 xdotool windowactivate --sync "$xid" 2>/dev/null || xdotool windowactivate "$xid"
  else
    timeout 5 xdotool windowfocus --sync "$xid" 2>/dev/null || xdotool windowfocus "$xid"
  fi
}

keys() { xdotool key --delay 60 "$@"; }

# e2e_bind_characters TEXT: each character of TEXT that no key of the display carries
# gets a spare key code of its own. Call it before the palette starts, which is when Wine
# reads the keyboard: xdotool type then finds those characters on the keyboard. Left to
# itself, it binds such a character to a spare code for one key press and unbinds it
# right after, and a client that looks the key up late (Wine does, later still under a
# window manager) finds nothing there and loses the character; a mapping changed while
# the palette runs reaches Wine's keyboard only after the keys typed right after it.
e2e_bind_characters() {
  local text=$1 i c n=0 spare=() binds=()
  # Codes that carry nothing, or only a multimedia key.
  mapfile -t spare < <(xmodmap -pke |
    awk '$1 == "keycode" && $2 >= 9 && (NF == 3 || $4 ~ /^XF86/) { print $2 }')
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    [ "$(printf '%d' "'$c")" -lt 128 ] && continue
    [[ " ${binds[*]} " == *" U$(printf '%04X' "'$c") "* ]] && continue
    [ ${#spare[@]} -gt "$n" ] || fail "no spare key code left to type '$c'"
    binds+=(-e "keycode ${spare[n]} = $(printf 'U%04X U%04X' "'$c" "'$c")")
    n=$((n + 1))
  done
  [ ${#binds[@]} -eq 0 ] || xmodmap "${binds[@]}" || fail "xmodmap could not bind the characters of '$text'"
}

# click_hwnd HWND [X Y]: a left click at X,Y within the window (default: 8 pixels in,
# half its height down).
click_hwnd() {
  local r
  r=$(probe rect "$1") || fail "click_hwnd: no window $1"
  xdotool mousemove $(($(field left <<<"$r") + ${2:-8})) \
    $(($(field top <<<"$r") + ${3:-$(($(field height <<<"$r") / 2))})) click 1
}

# tabs_whole DIALOG: the settings dialog's six tabs all in sight in one row, no scroll
# arrows made beside them, each tab inside the strip (TCM_GETITEMRECT); prints what is
# not so. Whether each caption fits its tab is measured in-process (tests/app), in the
# palette's own font.
tabs_whole() {
  local tabs
  tabs=$(probe tree "$1" | awk '/ class=SysTabControl32 /' | field hwnd | head -n 1)
  [ -n "$tabs" ] || { echo "no tab control in $1"; return 0; }
  probe tree "$tabs" | awk '/ class=msctls_updown32 / { print "scroll arrows beside the tabs: " $0 }'
  probe tabs "$tabs" | awk '
    NR == 1 { for (i = 1; i <= NF; i++) { split($i, kv, "="); s[kv[1]] = kv[2] }
              if (s["rows"] != 1) print "the tabs take " s["rows"] " rows"; next }
    { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      n++
      if (v["left"] < 0 || v["left"] + v["width"] > s["stripwidth"] || v["width"] <= 0)
        print "a tab outside the strip of " s["stripwidth"] ": " $0 }
    END { if (n != 6) print n " tabs, not 6" }'
}
