# Cross build for 64-bit ARM (the phones' processor) with Debian's cross compiler
# (crossbuild-essential-arm64) against an arm64 root of Debian's -dev packages.
# scripts/qa/cross_arm64.sh makes that root and passes it as JP_ARM64_SYSROOT; the
# tests then run under qemu-user through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT JP_ARM64_SYSROOT)
  set(JP_ARM64_SYSROOT $ENV{JP_ARM64_SYSROOT})
endif()
if(NOT JP_ARM64_SYSROOT)
  message(FATAL_ERROR "set JP_ARM64_SYSROOT to the arm64 root (scripts/qa/cross_arm64.sh makes one)")
endif()
set(ENV{JP_ARM64_SYSROOT} ${JP_ARM64_SYSROOT})  # for CMake's own test projects
set(CMAKE_SYSROOT ${JP_ARM64_SYSROOT})
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and CMake packages come from the root only; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${JP_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the root's .pc files and prefixes their paths with the root.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${JP_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${JP_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${JP_ARM64_SYSROOT})

# The linker follows the root's shared libraries' own dependencies inside the root.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${JP_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${JP_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${JP_ARM64_SYSROOT})
