#!/usr/bin/env bash
# Builds the game and its whole test suite for 64-bit ARM (the phones' processor)
# with Debian's cross compiler, and runs the tests and a headless game under qemu-user.
#
#   scripts/qa/cross_arm64.sh            build in build-arm64/, run every test, play 300 frames
#   scripts/qa/cross_arm64.sh -R Store   only the tests whose name matches (ctest's -R)
#
# Needs root or sudo once: it installs crossbuild-essential-arm64, qemu-user-static and
# mmdebstrap, then unpacks the arm64 builds of the game's Debian -dev packages (the same
# list scripts/lib.sh installs for the host) into build-arm64/sysroot without running
# any of their scripts. JP_JOBS sets the build's parallelism; JP_ARM64_BUILD the folder.
source "$(dirname "$0")/../lib.sh"

build="${JP_ARM64_BUILD:-$JP_ROOT/build-arm64}"
sysroot="$build/sysroot"
jobs="${JP_JOBS:-$(nproc 2>/dev/null || echo 2)}"

JP_PACKAGES=(crossbuild-essential-arm64 qemu-user-static mmdebstrap)
jp_install_packages

if [ ! -f "$sysroot/.complete" ]; then
  # The host's list, less the tools that run on the host and the benchmark library
  # (benchmarks are not cross-built: their figures under emulation mean nothing).
  source_list=()
  while read -r p; do
    case "$p" in build-essential|cmake|ninja-build|pkg-config|libbenchmark-dev|"") ;; *) source_list+=("$p") ;; esac
  done < <(bash -c 'source "$1"; printf "%s\n" "${JP_PACKAGES[@]}"' _ "$JP_ROOT/scripts/lib.sh")
  include="libc6-dev,libstdc++-12-dev,$(IFS=,; echo "${source_list[*]}")"
  echo "Unpacking the arm64 root into $sysroot"
  rm -rf "$sysroot"
  mkdir -p "$build"
  mmdebstrap --quiet --architectures=arm64 --variant=extract --include="$include" bookworm "$sysroot" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian-security bookworm-security main"
  touch "$sysroot/.complete"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$JP_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$JP_ROOT/cmake/toolchains/aarch64-linux-gnu.cmake" \
    -DJP_ARM64_SYSROOT="$sysroot" -DJP_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$jobs"
file "$build/app/jungle-pride"

# Mesa's default software renderer compiles shaders to machine code at run time, which
# user-mode emulation does not survive; its interpreting sibling draws the same pictures.
export GALLIUM_DRIVER=softpipe
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 900 "$@"

echo "Playing the first level headless under qemu for 300 frames"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
game=(qemu-aarch64-static -L "$sysroot" "$build/app/jungle-pride" --headless --data-dir "$data"
      --start-scene 2 --level 0 --character 0)
# No picture: software drawing under emulation takes seconds a frame (the render tests above
# already check pictures on arm64).
"${game[@]}" --frames 300 --quiet --dump-state "$build/arm64-level0.json"
grep -q '"Current level start : 0"' "$build/arm64-level0.json"
echo "arm64 build passed; the first level's state after 300 frames: $build/arm64-level0.json"
