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
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine64 wine64-preloader wine32:i386 wine32-preloader:i386
  xvfb openbox xdotool x11-utils x11-xserver-utils locales
  fonts-ipafont-gothic fonts-ipafont-mincho imagemagick zip unzip
)
# clang-tidy for the lint step (scripts/lib/lint.sh), clang for its built-in headers.
k208_packages_lint=(clang-tidy clang)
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
  # The 32-bit Wine comes from the i386 architecture, which a fresh machine lacks.
  if [[ " $missing" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    k208_as_root dpkg --add-architecture i386 || return 1
  fi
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
  k208_install "${k208_packages_native[@]}" "${k208_packages_windows[@]}" \
    "${k208_packages_lint[@]}" || return 1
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

# k208_find_wine_loader [win32|win64]: the Wine loader for that kind of prefix (win32
# unless given): the ELF program named wine (32-bit) or wine64 (64-bit) in PATH or in the
# usual library folders, whichever package or build put it there. Not a wrapper script
# such as Debian's /usr/bin/wine, which picks a loader of its own.
k208_find_wine_loader() {
  local arch=${1:-win32} names class dir name candidate
  case $arch in
    win32) names=(wine wine32) class=1 ;;
    win64) names=(wine64 wine) class=2 ;;
    *) echo "k208_find_wine_loader: no prefix kind $arch (win32 or win64)" >&2; return 1 ;;
  esac
  local dirs=()
  IFS=: read -ra dirs <<<"${PATH:-}"
  dirs+=(/usr/lib/wine /usr/lib/*/wine /usr/lib64/wine /usr/lib32/wine /usr/libexec/wine
    /opt/wine*/bin /usr/local/lib/wine /usr/local/bin)
  for name in "${names[@]}"; do
    for dir in "${dirs[@]}"; do
      candidate=$dir/$name
      [ -f "$candidate" ] && [ -x "$candidate" ] || continue
      # ELF magic, then the class byte: 1 for 32-bit, 2 for 64-bit.
      [ "$(head -c 4 "$candidate" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
      [ "$(od -An -j4 -N1 -tu1 "$candidate" | tr -d ' ')" = "$class" ] || continue
      echo "$candidate"
      return 0
    done
  done
  echo "no Wine loader for a $arch prefix (Debian: wine32:i386 for win32, wine64 for win64)" >&2
  return 1
}

# k208_prefix_arch PREFIX: win32 or win64, the kind of an existing prefix, as Wine noted
# it in its registry (a prefix older than that note is 64-bit where it has syswow64).
k208_prefix_arch() {
  local arch
  arch=$(sed -n 's/^#arch=\(win32\|win64\)\r\?$/\1/p' "$1/system.reg" 2>/dev/null | head -n 1)
  if [ -z "$arch" ]; then
    if [ -d "$1/drive_c/windows/syswow64" ]; then arch=win64; else arch=win32; fi
  fi
  echo "$arch"
}

# k208_wine_command: sets the array k208_wine_cmd to the command that starts a Windows
# program, to be followed by the program and its arguments; k208_wine PROGRAM ARGS…
# runs one. Wine needs its fixed addresses (the shared user data page at 0x7ffe0000
# among them) free when a program starts. Its preloader (Debian's wine32-preloader and
# wine64-preloader, beside the loader) reserves them before anything else is mapped, and
# the loader uses it by itself. Without it, address space randomisation now and then puts
# the loader's heap over that page (3 of 20,000 starts of a small program here) and the
# program ends at once with status 1 and "failed to map the shared user data:
# c0000018"; there Wine is started without randomisation (setarch -R) where the system
# allows it.
k208_wine_command() {
  k208_wine_cmd=("$K208_WINE_LOADER")
  [ -x "$K208_WINE_LOADER-preloader" ] && return 0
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
# k208_process_start PID: when the process PID started (clock ticks after boot), or
# nothing when there is none. A PID names another process once its own has ended, and
# soon where thousands of processes start a minute: a PID kept for later is kept with
# this, and k208_is_process PID START tells whether it still names that process.
k208_process_start() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The fields after the command's name, which may hold blanks and parentheses.
  set -- ${stat##*) }
  echo "${20}"
}
k208_is_process() { [ -n "$2" ] && [ "$(k208_process_start "$1")" = "$2" ]; }
# k208_is_child PID: PID names a running child of this shell ($$), as a PID of a job of
# ours that has ended may name another program's process by now.
k208_is_child() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  set -- ${stat##*) }
  [ "$2" = "$$" ]
}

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
  K208_XVFB_START=$(k208_process_start "$K208_XVFB_PID") || true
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
    # Not a child of ours: polled until it has gone, and only while the PID is still its.
    if k208_is_process "$K208_XVFB_PID" "${K208_XVFB_START:-}"; then
      kill "$K208_XVFB_PID" 2>/dev/null || true
      for _ in $(seq 1 100); do
        k208_is_process "$K208_XVFB_PID" "$K208_XVFB_START" || break
        sleep 0.05
      done
      if k208_is_process "$K208_XVFB_PID" "$K208_XVFB_START"; then
        kill -KILL "$K208_XVFB_PID" || true
      fi
    fi
    K208_XVFB_PID= K208_XVFB_START=
  fi
}

# k208_wineserver ARGS…: the wineserver that belongs to the loader.
k208_wineserver() {
  local dir
  dir=$(dirname "$K208_WINE_LOADER")
  if [ -x "$dir/wineserver64" ]; then "$dir/wineserver64" "$@"; else "$dir/wineserver" "$@"; fi
}

# k208_clone_wine_prefix FROM TO: a prefix of its own at TO, made from the prepared
# prefix FROM in well under a second, while programs may still run in FROM. The programs
# and libraries (most of its 0.5 to 1.3 GB) are hard links, since nothing writes to them;
# every other file is a real copy: the wineserver writes a registry file that has more
# than one link in place. The temporary folders' contents, which FROM's programs make
# and remove meanwhile, are left out.
k208_clone_wine_prefix() {
  local from=$1 to=$2
  [ -f "$from/.k208-ready" ] || { echo "no prepared Wine prefix at $from" >&2; return 1; }
  [ ! -e "$to" ] || { echo "k208_clone_wine_prefix: $to exists" >&2; return 1; }
  mkdir -p "$to" || return 1
  local binary=(-iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' -o -iname '*.drv'
    -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.vxd'
    -o -iname '*.tlb' -o -iname '*.ttf' -o -iname '*.ttc')
  (cd "$from" && find . -mindepth 1 -path './drive_c/users/*/Temp/*' -prune -o \
    ! \( -type f \( "${binary[@]}" \) \) -print0 |
    tar --null --no-recursion --ignore-failed-read --warning=no-file-removed \
      --warning=no-file-changed --warning=no-failed-read -T - -cf -) |
    tar -C "$to" -xf - || return 1
  (cd "$from" && find . -path './drive_c/users/*/Temp' -prune -o -type f \( "${binary[@]}" \) \
    -print0 | xargs -0 -r cp -l --parents -t "$to") || return 1
}

# k208_set_wine_dpi DPI: the screen of this shell's prefix at DPI dots per inch (HKCU\
# Control Panel\Desktop LogPixels), for every program started after it: each reads the
# DPI once, when it starts.
k208_set_wine_dpi() {
  LANG=C.UTF-8 k208_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$1" /f </dev/null >/dev/null 2>&1 || { echo "could not set LogPixels $1" >&2; return 1; }
}

# k208_copy_wine_prefix FROM TO DPI: a clone of the prepared prefix FROM at TO whose
# screen has DPI dots per inch, made the prefix of this shell (WINEPREFIX); its
# wineserver runs until k208_stop_wine. Needs DISPLAY.
k208_copy_wine_prefix() {
  k208_clone_wine_prefix "$1" "$2" || return 1
  export WINEPREFIX=$2
  k208_wineserver -p </dev/null >/dev/null 2>&1 || true
  k208_set_wine_dpi "$3" || return 1
  k208_start_wineserver
}

# k208_prepare_wine_prefix PATH [win32|win64]: exports WINEPREFIX=PATH, WINEARCH, the
# loader for that kind of prefix (K208_WINE_LOADER) and the rest of Wine's environment;
# unless PATH already holds a prefix prepared here, creates one of that kind there (win32
# unless given, as the CAD's prefix commonly is; PATH must not exist yet or be empty),
# waits until it is ready and maps the Japanese UI fonts to the IPA fonts. Needs DISPLAY.
k208_prepare_wine_prefix() {
  local prefix=$1 arch=${2:-win32}
  # One prepared before keeps its kind.
  [ -f "$prefix/.k208-ready" ] && arch=$(k208_prefix_arch "$prefix")
  K208_WINE_LOADER=$(k208_find_wine_loader "$arch") || return 1
  export K208_WINE_LOADER WINELOADER=$K208_WINE_LOADER
  export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all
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
  # Its output to a file: Wine's helper processes inherit it and outlive the command, so
  # a pipe would stay open.
  local said
  said=$(mktemp "${TMPDIR:-/tmp}/k208-wine-start.XXXXXX") || return 1
  if k208_wine cmd /c exit 0 </dev/null >/dev/null 2>"$said"; then
    rm -f "$said"
    return 0
  fi
  echo "Wine did not start in $WINEPREFIX:" >&2
  tail -n 20 "$said" >&2
  rm -f "$said"
  return 1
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
