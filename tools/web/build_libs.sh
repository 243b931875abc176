#!/usr/bin/env bash
# Builds the libraries the web game links (SDL2 and its image, font and mixer
# parts, FreeType, Box2D, SQLite, zlib, Ogg, Vorbis) from Debian's source
# packages with emscripten, as static wasm libraries, into a cache outside the
# repository. The cache folder is named by a key made of the source versions,
# the compiler's version, the flags and this script, so a second build (or CI
# on the same machine) reuses it and any change builds a fresh one.
#
#   tools/web/build_libs.sh          prints the prefix (building it first when missing)
#
# TAPSTORY_WEB_CACHE moves the cache (default ~/.cache/tapstory-web);
# TAPSTORY_JOBS caps the parallel jobs.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${TAPSTORY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapstory-web}
JOBS=${TAPSTORY_JOBS:-$(nproc 2>/dev/null || echo 2)}
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3 zlib libogg libvorbis)
# Every object must agree on atomics: the game uses threads, so everything is built with -pthread.
FLAGS="-O2 -pthread"

export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

log() { echo "web libs: $*" >&2; }

# The versions Debian offers now, one "name version" a line.
versions() {
  for s in "${SOURCES[@]}"; do
    local v
    v=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
    [ -n "$v" ] || { log "no source package $s: is there a deb-src line? (./dev setup adds one)"; exit 1; }
    echo "$s $v"
  done
}

unpack() {  # unpack SOURCE -> prints the folder
  local s=$1 dir="$WORK/src/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$WORK/dl/$s" "$WORK/src"
    (cd "$WORK/dl/$s" && apt-get source --download-only -qq "$s" >/dev/null 2>&1) \
      || { log "apt-get source $s failed"; exit 1; }
    dpkg-source -x --skip-patches "$WORK/dl/$s"/*.dsc "$dir" >/dev/null
  fi
  echo "$dir"
}

cmake_lib() {  # cmake_lib SOURCE-DIR [cmake flags...]
  local src=$1; shift
  local b="$WORK/build/$(basename "$src")"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@"
  cmake --build "$b" -j "$JOBS"
  cmake --install "$b"
}

configure_lib() {  # configure_lib SOURCE-DIR [configure flags...]
  local src=$1; shift
  (cd "$src" && CFLAGS="$FLAGS" emconfigure ./configure --prefix="$PREFIX" "$@" && emmake make -j "$JOBS" && emmake make install)
}

build_all() {
  export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
  local s
  s=$(unpack zlib);      configure_lib "$s" --static
  s=$(unpack libogg);    configure_lib "$s" --disable-shared
  s=$(unpack libvorbis); configure_lib "$s" --disable-shared --disable-examples --disable-oggtest --with-ogg="$PREFIX"
  # SQLite's source tree makes its one-file amalgamation with native tools first.
  s=$(unpack sqlite3)
  (mkdir -p "$WORK/build/sqlite" && cd "$WORK/build/sqlite" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
  emcc $FLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5=0 \
    -c "$WORK/build/sqlite/sqlite3.c" -o "$WORK/build/sqlite/sqlite3.o"
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/build/sqlite/sqlite3.o"
  cp "$WORK/build/sqlite/sqlite3.h" "$s/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null \
    || cp "$WORK/build/sqlite/sqlite3.h" "$PREFIX/include/"
  s=$(unpack box2d);     cmake_lib "$s" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  s=$(unpack freetype);  cmake_lib "$s" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  s=$(unpack libsdl2);   cmake_lib "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
    -DSDL_PTHREADS=ON
  s=$(unpack libsdl2-image); cmake_lib "$s" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON
  s=$(unpack libsdl2-ttf); cmake_lib "$s" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  s=$(unpack libsdl2-mixer); cmake_lib "$s" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_WAVPACK=OFF \
    -Dvorbisfile_LINK_LIBRARIES="$PREFIX/lib/libvorbis.a;$PREFIX/lib/libogg.a"
}

# The key: the source versions, the compiler, the flags and the build steps themselves (not
# this file's comments), so only a change that alters the libraries builds them again.
KEY=$( { versions; emcc --version 2>/dev/null | sed -n 1p; echo "$FLAGS"; declare -f unpack cmake_lib configure_lib build_all; } \
  | sha256sum | cut -c1-16)
PREFIX="$CACHE/libs-$KEY"
# One build at a time on a machine: a second caller waits for the first one's result.
mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9
if [ ! -f "$PREFIX/.complete" ]; then
  log "building into $PREFIX (a few minutes, once; build log in $CACHE/libs-$KEY.log)"
  WORK="$CACHE/work-$KEY"
  rm -rf "$PREFIX" "$WORK"
  mkdir -p "$WORK"
  start=$(date +%s)
  # A subshell outside any condition, so that `set -e` stops at the first failing step.
  set +e
  (set -e; build_all) > "$CACHE/libs-$KEY.log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    log "failed; the end of $CACHE/libs-$KEY.log:"
    tail -30 "$CACHE/libs-$KEY.log" >&2
    exit 1
  fi
  rm -rf "$WORK"
  touch "$PREFIX/.complete"
  log "built in $(( $(date +%s) - start )) s"
fi
echo "$PREFIX"
