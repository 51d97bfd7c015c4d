# Shared by scripts/build, scripts/test and scripts/run: packages, builds, a virtual
# display and a Wine prefix. Source it from bash (set -e is fine); every function
# returns non-zero on failure and leaves cleanup to k208_cleanup (call it from an EXIT
# trap). A session:
#   K208_TMP=$(mktemp -d); trap k208_cleanup EXIT
#   k208_start_display                       # exports DISPLAY
#   k208_prepare_wine_prefix "$K208_TMP/prefix"  # exports WINEPREFIX, K208_WINE_LOADER, …
#   k208_start_wineserver
#   scripts/lib/wine-run some.exe            # or ctest in build/windows

k208_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

k208_packages_native=(g++ cmake make googletest pkg-config)
k208_packages_windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xdotool x11-utils locales
  fonts-ipafont-gothic fonts-ipafont-mincho imagemagick
)
# Wine's ANSI code page follows the Unix locale: ja_JP.UTF-8 gives code page 932.
k208_wine_locale=ja_JP.UTF-8
# The native tests also write numbers under a locale whose decimal separator is a comma.
k208_locales=("$k208_wine_locale" de_DE.UTF-8)

k208_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

k208_apt() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

k208_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whatever of the named packages is missing; quick when nothing is.
k208_install() {
  local missing
  missing=$(k208_missing "$@")
  [ -z "$missing" ] && return 0
  echo "installing: $missing"
  k208_apt update -qq || return 1
  # shellcheck disable=SC2086
  k208_apt install -y -qq $missing
}

k208_locale_present() {
  locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/' |
    grep -qx "$(echo "$1" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')"
}

# Generates the locale (e.g. ja_JP.UTF-8) once and keeps it in /etc/locale.gen.
k208_ensure_locale() {
  local loc=$1 charset=${1#*.}
  k208_locale_present "$loc" && return 0
  echo "generating locale $loc"
  if grep -qE "^# *$loc $charset\$" /etc/locale.gen 2>/dev/null; then
    k208_as_root sed -i -E "s/^# *($loc $charset)\$/\\1/" /etc/locale.gen || return 1
  elif ! grep -qE "^$loc $charset\$" /etc/locale.gen 2>/dev/null; then
    echo "$loc $charset" | k208_as_root tee -a /etc/locale.gen >/dev/null || return 1
  fi
  k208_as_root locale-gen >/dev/null || return 1
  k208_locale_present "$loc"
}

k208_install_packages() {
  local loc
  k208_install "${k208_packages_native[@]}" "${k208_packages_windows[@]}" || return 1
  for loc in "${k208_locales[@]}"; do k208_ensure_locale "$loc" || return 1; done
}

k208_jobs() { nproc 2>/dev/null || echo 2; }

# k208_configure_native [build dir] / k208_configure_windows [build dir [arch]]: the
# Windows tree is 32-bit (i686, the program that is released) unless arch is x86_64.
k208_configure_native() {
  cmake -S "$k208_root" -B "${1:-$k208_root/build/native}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

k208_configure_windows() {
  cmake -S "$k208_root" -B "${1:-$k208_root/build/windows}" \
    -DCMAKE_TOOLCHAIN_FILE="$k208_root/cmake/mingw-w64-${2:-i686}.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

k208_build_native() {
  local dir=${1:-$k208_root/build/native}
  k208_configure_native "$dir" && cmake --build "$dir" -j"$(k208_jobs)"
}

k208_build_windows() {
  local dir=${1:-$k208_root/build/windows}
  k208_configure_windows "$dir" "${2:-i686}" && cmake --build "$dir" -j"$(k208_jobs)"
}

# The wine64 loader: Debian keeps it off PATH.
k208_find_wine_loader() {
  local loader
  loader=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$')
  [ -x "$loader" ] || { echo "no wine64 loader (install wine64)" >&2; return 1; }
  echo "$loader"
}

# k208_wine_command: sets the array k208_wine_cmd to the command that starts a Windows
# program, to be followed by the program and its arguments; k208_wine PROGRAM ARGS…
# runs one. Debian builds Wine without its preloader, so Wine claims its fixed addresses
# only once its loader runs; the loader sits at 0x7d000000 and address space
# randomisation puts the loader's heap anywhere in the 1 GiB above it. Now and then (3 of
# 20,000 starts of a small program here) that heap already covers the shared user data
# page at 0x7ffe0000, and the program ends at once with status 1 and "failed to map the
# shared user data: c0000018" on Wine's error channel. Started without randomisation
# (setarch -R: none of 20,000), the heap lies right above the loader, far below the
# page. Where that is refused, Wine runs as it is.
k208_wine_command() {
  k208_wine_cmd=("$K208_WINE_LOADER")
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    k208_wine_cmd=(setarch "$(uname -m)" -R "$K208_WINE_LOADER")
  fi
}

k208_wine() {
  k208_wine_command
  "${k208_wine_cmd[@]}" "$@"
}

# k208_start_display [WIDTHxHEIGHT]: starts Xvfb (1280x1024 unless given) on a free
# display number and exports DISPLAY. Xvfb picks the number
# itself (-displayfd) and reports it once it accepts connections. It runs in a session of
# its own, out of reach of a terminal's Ctrl+C (which goes to the whole foreground process
# group): the programs on it are closed first, by whoever started them, and then it.
k208_start_display() {
  local fifo_dir out n size=${1:-1280x1024}
  fifo_dir=$(mktemp -d) || return 1
  out=$fifo_dir/display
  # The shell that becomes Xvfb names its process first.
  setsid -f sh -c 'echo $$ >"$1"; shift; exec "$@"' sh "$fifo_dir/pid" \
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$out" >/dev/null 2>&1 </dev/null
  for _ in $(seq 1 200); do
    n=$(tr -dc '0-9' <"$out")
    [ -n "$n" ] && break
    K208_XVFB_PID=$(cat "$fifo_dir/pid" 2>/dev/null) || true
    if [ -n "$K208_XVFB_PID" ] && ! kill -0 "$K208_XVFB_PID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  K208_XVFB_PID=$(cat "$fifo_dir/pid" 2>/dev/null) || true
  rm -rf "$fifo_dir"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    k208_stop_display
    return 1
  fi
  export DISPLAY=:$n
}

k208_stop_display() {
  if [ -n "${K208_XVFB_PID:-}" ]; then
    kill "$K208_XVFB_PID" 2>/dev/null || true
    # Not a child of ours: polled until it has gone.
    for _ in $(seq 1 100); do
      kill -0 "$K208_XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$K208_XVFB_PID" 2>/dev/null; then kill -KILL "$K208_XVFB_PID" || true; fi
    K208_XVFB_PID=
  fi
}

# k208_wineserver ARGS…: the wineserver that belongs to the loader.
k208_wineserver() {
  local dir
  dir=$(dirname "$K208_WINE_LOADER")
  if [ -x "$dir/wineserver64" ]; then "$dir/wineserver64" "$@"; else "$dir/wineserver" "$@"; fi
}

# k208_copy_wine_prefix FROM TO DPI: a copy of the prepared prefix FROM at TO whose
# screen has DPI dots per inch (HKCU\Control Panel\Desktop LogPixels), made the prefix
# of this shell (WINEPREFIX); its wineserver runs until k208_stop_wine. Needs DISPLAY.
k208_copy_wine_prefix() {
  local from=$1 to=$2 dpi=$3
  [ -f "$from/.k208-ready" ] || { echo "no prepared Wine prefix at $from" >&2; return 1; }
  # A real copy: a link would share the registry files, which Wine rewrites in place.
  cp -a "$from" "$to" || return 1
  export WINEPREFIX=$to
  k208_wineserver -p </dev/null >/dev/null 2>&1 || true
  # Before any program that shows a window: each reads the DPI once, when it starts.
  LANG=C.UTF-8 k208_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f </dev/null >/dev/null 2>&1 || { echo "could not set LogPixels $dpi" >&2; return 1; }
  k208_start_wineserver
}

# k208_prepare_wine_prefix PATH: exports WINEPREFIX=PATH and the rest of Wine's
# environment; unless PATH already holds a prefix prepared here, creates a 64-bit one
# there (PATH must not exist yet or be empty), waits until it is ready and maps the
# Japanese UI fonts to the IPA fonts. Needs DISPLAY.
k208_prepare_wine_prefix() {
  local prefix=$1
  K208_WINE_LOADER=$(k208_find_wine_loader) || return 1
  export K208_WINE_LOADER WINELOADER=$K208_WINE_LOADER
  export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko download prompt.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$prefix/.k208-ready" ] && return 0
  echo "preparing Wine prefix $prefix"
  k208_wine wineboot -i >/dev/null 2>&1 || return 1
  k208_wineserver -w || return 1
  local key='HKCU\Software\Wine\Fonts\Replacements' face target
  while read -r face target; do
    face=${face//_/ }
    LANG=C.UTF-8 k208_wine reg add "$key" /v "$face" /t REG_SZ /d "$target" /f \
      >/dev/null 2>&1 || { echo "could not set font replacement $face" >&2; return 1; }
  done <<'FONTS'
ＭＳ_ゴシック IPAGothic
ＭＳ_Ｐゴシック IPAPGothic
ＭＳ_明朝 IPAMincho
ＭＳ_Ｐ明朝 IPAPMincho
MS_Gothic IPAGothic
MS_UI_Gothic IPAPGothic
FONTS
  # The registry reaches the prefix's files when the server ends.
  k208_wineserver -w || return 1
  touch "$prefix/.k208-ready"
}

# Keeps one wineserver, and with it the prefix's services, running for the prefix, so
# each program starts quickly. Both are started here, detached from our output: a
# helper process that inherited a test's output would hold ctest's pipe open.
k208_start_wineserver() {
  # Fails when a server runs already, which serves as well.
  k208_wineserver -p </dev/null >/dev/null 2>&1 || true
  k208_wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}

k208_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && [ -n "${K208_WINE_LOADER:-}" ] || return 0
  k208_wineserver -k 2>/dev/null || true
  k208_wineserver -w 2>/dev/null || true
}

# k208_cleanup: ends what k208_start_display / k208_prepare_wine_prefix started and
# removes K208_TMP (the scratch folder holding the prefix), if set.
k208_cleanup() {
  k208_stop_wine || true
  k208_stop_display || true
  if [ -n "${K208_TMP:-}" ] && [ -d "$K208_TMP" ]; then
    rm -rf "$K208_TMP" || true
  fi
}
