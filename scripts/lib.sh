# Shared by scripts/play and scripts/test: install what is missing, then build.
set -euo pipefail
JP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JP_BUILD="${JP_BUILD_DIR:-$JP_ROOT/build}"

# Debian 12 packages the game needs to build, run and test.
JP_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libgles-dev libegl-dev libgles2 libegl-mesa0 libgl1-mesa-dri
  libbullet-dev librecast-dev libsqlite3-dev libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev fonts-dejavu-core python3
)

jp_install_packages() {
  local missing=()
  for p in "${JP_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

jp_build() {
  local jobs
  jobs="${JP_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  if [ ! -f "$JP_BUILD/build.ninja" ]; then
    cmake -S "$JP_ROOT" -B "$JP_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$JP_BUILD" -j "$jobs"
}
