# Shared by scripts/run, scripts/test, scripts/build: packages and builds.

k208_packages_native=(g++ cmake make googletest pkg-config)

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

k208_install_packages() {
  local missing
  missing=$(k208_missing "${k208_packages_native[@]}")
  if [ -n "$missing" ]; then
    echo "installing: $missing"
    k208_apt update -qq
    # shellcheck disable=SC2086
    k208_apt install -y -qq $missing
  fi
}

k208_build_native() {
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/native -j"$(nproc)"
}
