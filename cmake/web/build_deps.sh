#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from their Debian sources, once, into a
# cache folder outside the clone. Called by scripts/web; the cache key is made of this file,
# the source versions and the compiler's version, so a change to any of them builds afresh.
#
#   build_deps.sh SRC_DIR PREFIX JOBS
#
# SRC_DIR holds the unpacked Debian sources (one folder each, as `dpkg-source -x` leaves them);
# PREFIX receives include/ and lib/ (static libraries only). Every library is built with only
# what the game uses: SDL2 (video, events, audio, timers: no threads), FreeType (no zlib, png,
# bzip2, brotli or harfbuzz), SDL2_ttf on it, SDL2_mixer with WAVE only, SDL2_image with PNG
# through stb_image (and PNG saving for screenshots), Box2D, and SQLite's amalgamation built
# without threads or extensions.
set -euo pipefail
SRC=$1 PREFIX=$2 JOBS=${3:-2}
BUILD=$PREFIX.build
rm -rf "$BUILD" && mkdir -p "$BUILD" "$PREFIX"
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs  # the Debian acorn that emcc's optimiser loads
FLAGS="-O2"
export CFLAGS="$FLAGS" CXXFLAGS="$FLAGS"
src() { local d; d=$(ls -d "$SRC"/"$1"-[0-9]*/ | head -1); echo "${d%/}"; }
log() { echo "web deps: $*" >&2; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        -DCMAKE_C_FLAGS_RELEASE="$FLAGS" -DCMAKE_CXX_FLAGS_RELEASE="$FLAGS")
cm() {  # cm NAME SOURCE -D... : configure, build and install one CMake project
  local name=$1 source=$2; shift 2
  log "$name"
  emcmake cmake -S "$source" -B "$BUILD/$name" "${common[@]}" "$@" >"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; return 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >>"$BUILD/$name.log" 2>&1 &&
    cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; return 1; }
}

sdl() {
  cm sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
     -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=ON -DSDL_HIDAPI=OFF \
     -DSDL_JOYSTICK=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=ON
}
freetype() {
  cm freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
     -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
ttf() {
  cm sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
     -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -Dfreetype_DIR="$PREFIX/lib/cmake/freetype" \
     -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
}
mixer() {
  cm sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
     -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
     -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
     -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}
image() {
  cm sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
     -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
     -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
     -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
     -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
     -DSDL2IMAGE_PNG_SAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}
box2d() {
  cm box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
sqlite() {
  # the amalgamation is generated with the host's compiler and tclsh, then compiled with emcc
  log sqlite
  local out=$BUILD/sqlite
  mkdir -p "$out"
  (cd "$out" && "$(src sqlite3)/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -30 "$out"/*.log >&2; return 1; }
  emcc $FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
       -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$out/sqlite3.o"
  mkdir -p "$PREFIX/include"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$PREFIX/include/"
}

# SDL2 and FreeType first (the others build on them), in parallel with Box2D and SQLite
pids=()
(sdl) & pids+=($!)
(freetype) & pids+=($!)
(box2d) & pids+=($!)
(sqlite) & pids+=($!)
fail=0
for p in "${pids[@]}"; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { log "a library failed to build"; exit 1; }
pids=()
(ttf) & pids+=($!)
(mixer) & pids+=($!)
(image) & pids+=($!)
for p in "${pids[@]}"; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { log "a library failed to build"; exit 1; }
rm -rf "$BUILD"
log "done: $PREFIX"
