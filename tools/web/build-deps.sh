#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_image, FreeType, SQLite,
# utf8proc, fmt, nlohmann-json, libpng with zlib, and GoogleTest) to WebAssembly, from the Debian source packages
# of exactly the versions the desktop build uses. Emscripten's own "ports" would download from
# the internet, so they are not used. The result is an install prefix in a cache outside the
# clone (FACTILE_CACHE_DIR, by default ~/.cache/factile), one folder per key: the Debian
# versions of the sources, Emscripten's version and this script's own digest. Every clone on
# the machine reuses it; build/web-deps points at the folder of the current key.
#
# The sources come from `apt-get source` through a private apt configuration inside that folder
# that adds deb-src lines; the system's apt configuration is not touched.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The desktop's -dev package of each library; the source package and version come from dpkg.
dev_packages=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfreetype-dev libsqlite3-dev
  libutf8proc-dev libfmt-dev nlohmann-json3-dev libpng-dev zlib1g-dev googletest)

versions=$(dpkg-query -W -f='${source:Package}=${source:Version}\n' "${dev_packages[@]}")
stamp_text="$versions
$(emcc --version 2>/dev/null | head -n1)
$(sha256sum "$root/tools/web/build-deps.sh" | cut -d' ' -f1)"
key=$(printf '%s' "$stamp_text" | sha256sum | cut -c1-16)
cache=${FACTILE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/factile}
out="$cache/web-deps/$key"
prefix="$out/prefix"

link_into_build() {
  mkdir -p "$root/build"
  ln -sfn "$out" "$root/build/web-deps"
}

# Two clones building at once wait for each other instead of building the same folder twice.
mkdir -p "$cache/web-deps"
exec 9>"$out.lock"
flock 9
if [[ -f "$out/stamp" && "$(cat "$out/stamp")" == "$stamp_text" ]]; then
  link_into_build
  exit 0
fi

echo "web-deps: building the browser's libraries from Debian sources into $prefix"
rm -rf "$out"
mkdir -p "$out/apt/lists/partial" "$out/apt/cache/archives/partial" "$out/apt/sources.list.d" \
  "$out/apt/preferences.d" "$out/src" "$out/build" "$prefix"

# deb-src lines for the archives and suites the system's own deb lines name (read from apt
# itself, so a mirror or snapshot the machine is set up with is used for the sources too), in
# the system's order: apt takes a version from the first line that lists it, and a security
# archive may list a release version whose files it does not hold.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
  awk -v keyring="$keyring" '$1 == "deb" && !seen[$0]++ { print "deb-src [signed-by=" keyring "] " $2 " " $3 " " $4 }' \
    >"$out/apt/sources.list"
if [[ ! -s "$out/apt/sources.list" ]]; then
  echo "web-deps: apt names no Debian archive to take the sources from" >&2
  exit 1
fi
apt_options=(
  -o "Dir::Etc::SourceList=$out/apt/sources.list"
  -o "Dir::Etc::SourceParts=$out/apt/sources.list.d"
  -o "Dir::Etc::Preferences=$out/apt/preferences"
  -o "Dir::Etc::PreferencesParts=$out/apt/preferences.d"
  -o "Dir::State::Lists=$out/apt/lists"
  -o "Dir::Cache=$out/apt/cache"
  -o "Debug::NoLocking=1"
)
# apt drops to its sandbox user for downloads; that user cannot write into a root-owned tree.
if [[ $(id -u) -eq 0 ]]; then
  apt_options+=(-o "APT::Sandbox::User=root")
fi
apt-get "${apt_options[@]}" -qq update
# The desktop's exact version of each; when the archive no longer carries it (the desktop's
# package was installed before an update) or cannot deliver it, the archive's other versions of
# the same source, newest first.
for entry in $versions; do
  name=${entry%%=*}
  others=$(apt-cache "${apt_options[@]}" showsrc "$name" | sed -n 's/^Version: //p' | sort -u |
    grep -vxF "${entry#*=}" | sort -r -V || true)
  fetched=""
  for version in "${entry#*=}" $others; do
    if (cd "$out/src" && apt-get "${apt_options[@]}" -qq source "$name=$version" >/dev/null 2>&1); then
      fetched=$version
      break
    fi
  done
  if [[ -z "$fetched" ]]; then
    echo "web-deps: no source of $name could be fetched" >&2
    exit 1
  fi
  if [[ "$fetched" != "${entry#*=}" ]]; then
    echo "web-deps: $name ${entry#*=} is not in the archive; built $fetched instead" >&2
  fi
done

source_dir() { find "$out/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

flags="-O2 -fwasm-exceptions"
cmake_common=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_C_FLAGS="$flags"
  -DCMAKE_CXX_FLAGS="$flags"
  -DBUILD_SHARED_LIBS=OFF
)
build_cmake() {
  local name=$1 dir=$2
  shift 2
  echo "web-deps: $name"
  emcmake cmake -S "$dir" -B "$out/build/$name" "${cmake_common[@]}" "$@" >"$out/build/$name.log" 2>&1 ||
    { tail -n 30 "$out/build/$name.log"; exit 1; }
  cmake --build "$out/build/$name" -j "$jobs" >>"$out/build/$name.log" 2>&1 ||
    { tail -n 30 "$out/build/$name.log"; exit 1; }
  cmake --install "$out/build/$name" >>"$out/build/$name.log" 2>&1
}

# SQLite: its single-file source is generated by its own build on the host, then compiled here.
# One thread in the browser, and no extension loading.
echo "web-deps: sqlite3"
sqlite_src=$(source_dir sqlite3)
mkdir -p "$out/build/sqlite3"
(cd "$out/build/sqlite3" && "$sqlite_src/configure" >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1)
emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
  -c "$out/build/sqlite3/sqlite3.c" -o "$out/build/sqlite3/sqlite3.o"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" "$out/build/sqlite3/sqlite3.o"
cp "$out/build/sqlite3/sqlite3.h" "$prefix/include/"

# zlib, for FreeType's compressed fonts and for libpng. Its own CMake file wants a Windows
# resource that Debian's source leaves out, so it is compiled here; its zconf.h needs no
# change for this target.
echo "web-deps: zlib"
zlib_src=$(source_dir zlib)
mkdir -p "$out/build/zlib"
cp "$zlib_src/zconf.h.in" "$out/build/zlib/zconf.h"
for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$out/build/zlib" -c "$zlib_src/$file.c" \
    -o "$out/build/zlib/$file.o"
done
emar rcs "$prefix/lib/libz.a" "$out/build/zlib"/*.o
cp "$zlib_src/zlib.h" "$out/build/zlib/zconf.h" "$prefix/include/"
cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
Name: zlib
Description: zlib built for the browser
Version: 1.2.13
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
PC
zlib_options=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

# SDL2 without the parts the game does not use in a browser (sound, joysticks and sensors).
build_cmake sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_THREADS=OFF

# FreeType with the zlib above (its own copy would clash with it) and no other libraries, and
# with only the modules that draw the game's TrueType fonts: the other font formats' drivers
# and the other renderers are left out of its module list, so the linker leaves out their code.
freetype_src=$(source_dir freetype)
cat >"$freetype_src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
build_cmake freetype "$freetype_src" -DFT_REQUIRE_ZLIB=ON "${zlib_options[@]}" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build_cmake sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON

# SDL2_image with its built-in PNG reader and writer (stb) and SVG; no other formats.
build_cmake sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON

# The offscreen backend writes its screenshots with libpng.
build_cmake libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF "${zlib_options[@]}"

build_cmake utf8proc "$(source_dir utf8proc)" -DUTF8PROC_ENABLE_TESTING=OFF
build_cmake fmt "$(source_dir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
build_cmake nlohmann_json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF
build_cmake googletest "$(source_dir googletest)" -Dgtest_disable_pthreads=ON

# SDL2_ttf and SDL2_image install CMake files only; the build finds libraries with pkg-config.
for lib in SDL2_ttf:freetype2 SDL2_image:; do
  name=${lib%%:*}
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name built for the browser
Version: 0
Requires: sdl2 ${lib#*:}
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
done
# Everything here is linked statically: what libpng needs goes on its own line.
sed -i 's/^Libs: \(.*\)$/Libs: \1 -lz/' "$prefix/lib/pkgconfig/libpng.pc"

# Written last: a folder without it (a build that stopped half-way) is built again.
printf '%s' "$stamp_text" >"$out/stamp"
link_into_build
echo "web-deps: done"
