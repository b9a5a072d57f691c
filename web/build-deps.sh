#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, FreeType, SDL_ttf, SDL_mixer, SDL_image)
# with emscripten from Debian's source packages, once, into a cache outside any build folder:
#   web/build-deps.sh WORKDIR   -> prints the prefix (include/, lib/)
# WORKDIR holds the downloaded sources and an apt sources file of the build's own (deb-src
# beside the system's deb entry), so the system's apt setup is never changed.
set -euo pipefail
work=${1:?usage: build-deps.sh WORKDIR}
# Debian versions of the source packages; the cache key. The web needs no codecs beyond WAV,
# no image formats beyond PNG (SDL_image's own stb/miniz) and no font shaping.
SDL2=2.26.5+dfsg-1 FREETYPE=2.12.1+dfsg-5+deb12u4 TTF=2.20.1+dfsg-2 MIXER=2.6.2+dfsg-2 IMAGE=2.6.3+dfsg-1
key="sdl2-$SDL2-ft-$FREETYPE-ttf-$TTF-mix-$MIXER-img-$IMAGE-emcc-$(emcc -dumpversion)"
cache=${VERAVOZ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veravoz-web}
prefix="$cache/$key"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-$(nproc)}
mkdir -p "$work/apt/lists/partial" "$work/src" "$prefix"
work=$(cd "$work" && pwd)

# deb-src for the archive the system's own deb entry uses.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""
[ -f "$keyring" ] && signed="[signed-by=$keyring] "
{
  echo "deb-src ${signed}http://deb.debian.org/debian $codename main"
  echo "deb-src ${signed}http://deb.debian.org/debian-security $codename-security main"
  echo "deb-src ${signed}http://deb.debian.org/debian $codename-updates main"
} > "$work/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$work/apt/lists" -o "APT::Sandbox::User=root" -qq)
apt-get "${apt_opts[@]}" update >&2
fetch() {  # package version -> unpacked folder (its own folder per package)
  local pkg=$1 ver=$2
  local dir="$work/src/$pkg"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"; mkdir -p "$dir"
    # The pinned version, or the archive's current one once a newer update replaced it.
    (cd "$dir" && { apt-get "${apt_opts[@]}" source --download-only "$pkg=$ver" >&2 ||
                    { echo "build-deps: $pkg $ver is gone from the archive; taking its current version" >&2
                      apt-get "${apt_opts[@]}" source --download-only "$pkg" >&2; }; } &&
     tar xf "$(ls "${pkg}"_*.orig.tar.* | grep -v '\.asc$' | head -1)" && touch .unpacked)
  fi
  echo "$dir/$(cd "$dir" && ls -d */ | head -1 | tr -d /)"
}
cm() {  # source-dir build-dir cmake-args...
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$b" -j "$jobs" >&2
  cmake --install "$b" >&2
}

sdl=$(fetch libsdl2 "$SDL2")
cm "$sdl" "$work/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

ft=$(fetch freetype "$FREETYPE")
cm "$ft" "$work/build/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
   -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

ttf=$(fetch libsdl2-ttf "$TTF")
cm "$ttf" "$work/build/ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
   -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"

mix=$(fetch libsdl2-mixer "$MIXER")
cm "$mix" "$work/build/mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_INSTALL=ON \
   -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
   -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

img=$(fetch libsdl2-image "$IMAGE")
cm "$img" "$work/build/image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_INSTALL=ON \
   -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF \
   -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
   -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

touch "$prefix/.done"
echo "$prefix"
