#!/usr/bin/env bash
# Builds the game for Android phones: android/build.sh [debug|release] (default debug).
# Needs the Android SDK (ANDROID_HOME or ANDROID_SDK_ROOT) with the NDK and CMake 3.22 that
# app/build.gradle names (sdkmanager "ndk;26.1.10909125" "cmake;3.22.1" "platforms;android-34"),
# JDK 17, Gradle 8 on PATH (Android Studio's will do), curl, tar, ar, cc and tclsh.
# The APK lands in android/app/build/outputs/apk/<type>/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
type="${1:-debug}"
case "$type" in debug) task=assembleDebug ;; release) task=assembleRelease ;;
  *) echo "usage: android/build.sh [debug|release]" >&2; exit 2 ;; esac
sdk="${ANDROID_HOME:-${ANDROID_SDK_ROOT:-}}"
[ -n "$sdk" ] && [ -d "$sdk" ] || { echo "android/build.sh: set ANDROID_HOME to the Android SDK" >&2; exit 1; }
command -v gradle >/dev/null || { echo "android/build.sh: Gradle 8 must be on PATH" >&2; exit 1; }
"$here/fetch-sources.sh"
printf 'sdk.dir=%s\n' "$sdk" > "$here/local.properties"
cd "$here"
gradle --no-daemon "$task"
ls -l app/build/outputs/apk/"$type"/*.apk
