#!/usr/bin/env bash
# Fills android/third_party/ with what the phone build compiles besides our own code:
#  - the native libraries listed in third_party.lock (Debian's source archives, each checked
#    against its pinned SHA-256 before it is unpacked; a mismatch stops the build),
#  - SQLite's one-file build (sqlite3.c), made from its sources with the host's cc and tclsh,
#  - SDL's Java activity (org/libsdl/app/*.java), which Debian's repacked SDL source leaves out:
#    it is taken from SDL's own release archive of the same version, checked against
#    JP_SDL_RELEASE_SHA256, which must be set (see android/README.md).
# Safe to re-run: what is already unpacked and checked is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tp="$here/third_party"
downloads="$tp/downloads"
mkdir -p "$downloads"

fetch() {  # fetch URL SHA256 FILE
  local url="$1" sum="$2" file="$3"
  if [ ! -f "$file" ] || ! echo "$sum  $file" | sha256sum -c --status; then
    echo "fetching $url"
    curl -fsSL -o "$file.part" "$url"
    if ! echo "$sum  $file.part" | sha256sum -c --status; then
      echo "fetch-sources: $url does not have the pinned checksum $sum; refusing to use it" >&2
      rm -f "$file.part"
      exit 1
    fi
    mv "$file.part" "$file"
  fi
}

while read -r folder sum url; do
  case "$folder" in ''|'#'*) continue ;; esac
  [ -f "$tp/$folder/.unpacked" ] && continue
  archive="$downloads/$(basename "$url")"
  fetch "$url" "$sum" "$archive"
  rm -rf "$tp/$folder" && mkdir -p "$tp/$folder"
  tar -xf "$archive" -C "$tp/$folder" --strip-components=1
  touch "$tp/$folder/.unpacked"
done < "$here/third_party.lock"

if [ ! -f "$tp/sqlite3/sqlite3.c" ]; then
  command -v tclsh >/dev/null || { echo "fetch-sources: SQLite's one-file build needs tclsh (Debian: tcl)" >&2; exit 1; }
  (cd "$tp/sqlite3" && ./configure --quiet >/dev/null && make -s sqlite3.c)
fi

# The text face: DejaVu Sans from Debian's binary font package, packed into the app's assets.
fonts="$tp/fonts"
if [ ! -f "$fonts/DejaVuSans.ttf" ]; then
  deb="$downloads/fonts-dejavu-core_2.37-6_all.deb"
  fetch http://deb.debian.org/debian/pool/main/f/fonts-dejavu/fonts-dejavu-core_2.37-6_all.deb \
    8892669e51aab4dc56682c8e39d8ddb7d70fad83c369344e1e240bf3ca22bb76 "$deb"
  work="$(mktemp -d)"
  (cd "$work" && ar x "$deb" && tar -xf data.tar.*)
  mkdir -p "$fonts"
  cp "$work"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
  rm -rf "$work"
fi

# Headers under the prefixes our code includes them with (<SDL2/SDL.h>, <stb/stb_image_write.h>).
mkdir -p "$tp/include/SDL2" "$tp/include/stb"
cp "$tp"/SDL2/include/*.h "$tp/SDL2_ttf/SDL_ttf.h" "$tp/include/SDL2/"
cp "$tp/stb/stb_image_write.h" "$tp/include/stb/"

java_dir="$here/app/src/main/java/org/libsdl/app"
if [ ! -f "$java_dir/SDLActivity.java" ]; then
  sdl_version="$(sed -n 's/.*libsdl2_\([0-9.]*\)+dfsg.*/\1/p' "$here/third_party.lock")"
  if [ -z "${JP_SDL_RELEASE_SHA256:-}" ]; then
    cat >&2 <<MSG
fetch-sources: SDL's Java activity is not in Debian's SDL source. Set JP_SDL_RELEASE_SHA256 to the
SHA-256 of SDL2-$sdl_version.tar.gz as published with SDL's release (android/README.md says where),
then run this again; an unchecked download is never used.
MSG
    exit 1
  fi
  fetch "https://github.com/libsdl-org/SDL/releases/download/release-$sdl_version/SDL2-$sdl_version.tar.gz" \
    "$JP_SDL_RELEASE_SHA256" "$downloads/SDL2-$sdl_version.tar.gz"
  mkdir -p "$java_dir"
  tar -xzf "$downloads/SDL2-$sdl_version.tar.gz" -C "$java_dir" --strip-components=9 \
    "SDL2-$sdl_version/android-project/app/src/main/java/org/libsdl/app"
fi
echo "third_party ready: $tp"
