#!/usr/bin/env bash
# Sets up the web toolchain: Debian's emscripten, and SDL2 built with it from Debian's source
# package into build-web/deps/KEY/, where KEY names the emscripten package's version, the source
# package's version and this script's recipe. Safe to run again: a finished KEY is reused in
# seconds. Then, for a web build:
#   source build-web/deps/env.sh      (or the file named as the first argument)
#   emcmake cmake -S SRC -B BUILD $DIGITFIT_WEB_CMAKE_ARGS
# WEB_DEPS_DIR overrides build-web/deps, which several checkouts may share: each writes its settings
# where its first argument says, and a KEY is removed only once no run has used it for a week. JOBS
# is the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
script="$PWD/scripts/web-toolchain.sh"
deps="${WEB_DEPS_DIR:-build-web/deps}"
mkdir -p "$deps"
deps="$(cd "$deps" && pwd)"
env_file="${1:-$deps/env.sh}"
jobs="${JOBS:-$(nproc)}"

say() { echo "web-toolchain: $*"; }
die() { echo "web-toolchain: error: $*" >&2; exit 1; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# --- Debian packages -------------------------------------------------------------------------
# emscripten brings clang, lld, binaryen, nodejs and Debian's acorn for it; dpkg-dev unpacks source
# packages.
bash scripts/install-deps.sh emscripten dpkg-dev cmake make python3

# --- Versions and key ------------------------------------------------------------------------
# The versions of the source packages that apt would install their -dev packages from, read from
# the binary packages' records, so that a finished key is found without network or deb-src entries.
# A binary rebuilt alone says "Source: NAME (VERSION)".
declare -A version_of=()
read_versions() {
  local name source version
  while IFS=$'\t' read -r name source version; do
    [[ "$source" =~ ^([^ ]+)\ \((.+)\)$ ]] && version="${BASH_REMATCH[2]}" source="${BASH_REMATCH[1]}"
    version_of[${source:-$name}]="$version"
  done < <(apt-cache show --no-all-versions libsdl2-dev 2>/dev/null |
    awk -F': ' '/^Package: /{p=$2} /^Source: /{s=$2} /^Version: /{v=$2} /^$/{if (p) print p "\t" s "\t" v; p=s=v=""}
      END{if (p) print p "\t" s "\t" v}')
}
versions_known() { [ -n "${version_of[libsdl2]:-}" ]; }
read_versions
if ! versions_known; then
  say "apt knows no version of the source packages yet: updating its lists"
  $sudo apt-get update -qq
  read_versions
  versions_known || die "apt knows no version of libsdl2 (from libsdl2-dev)"
fi
em_version="$(dpkg-query -W -f='${Version}' emscripten)"
recipe="$(sha256sum "$script" | cut -c1-8)"
key="em${em_version}-sdl${version_of[libsdl2]}-r${recipe}"
key="${key//[^A-Za-z0-9.+~_-]/_}"
dir="$deps/$key"
prefix="$dir/prefix"

# Debian's node module folder: emcc's JavaScript passes need its acorn, and a node that is not
# Debian's own does not look there.
# The whole list is read before the first match is taken: a grep that stopped early would end
# dpkg by SIGPIPE, and pipefail would count that as a failure.
acorn="$(dpkg -L node-acorn | grep '/acorn/package.json$' | sed -n 1p)"
[ -n "$acorn" ] || die "node-acorn has no acorn/package.json"
node_path="$(dirname "$(dirname "$acorn")")"

write_env() {
  mkdir -p "$(dirname "$env_file")"
  # Written whole, then renamed: a build of another checkout never reads half of it.
  cat >"$env_file.tmp.$$" <<EOF
# Written by scripts/web-toolchain.sh for $key.
# Source it, then configure a web build with: emcmake cmake -S SRC -B BUILD \$DIGITFIT_WEB_CMAKE_ARGS
export EM_CACHE='$dir/emcache'
export NODE_PATH='$node_path'
export EMSDK_PYTHON=/usr/bin/python3
export DIGITFIT_WEB_DEPS='$dir'
export DIGITFIT_WEB_PREFIX='$prefix'
export DIGITFIT_WEB_TOOLCHAIN='$dir/toolchain.cmake'
export DIGITFIT_WEB_CMAKE_ARGS='-DCMAKE_TOOLCHAIN_FILE=$dir/toolchain.cmake'
EOF
  mv "$env_file.tmp.$$" "$env_file"
  touch "$dir/last-used"
}

if [ -f "$dir/complete" ]; then
  write_env
  say "ready: $dir (nothing to build)"
  say "settings: source $env_file"
  exit 0
fi

# --- Cold build ------------------------------------------------------------------------------
started=$SECONDS
step_started=$SECONDS
step_name=""
step_log=""
step_done() {
  [ -z "$step_name" ] || say "  done in $((SECONDS - step_started)) s"
  step_name=""
}
step() {
  step_done
  step_name="$1"
  step_log="$dir/logs/$2.log"
  step_started=$SECONDS
  say "$1"
}
failed() {
  echo "web-toolchain: FAILED: $step_name" >&2
  if [ -n "$step_log" ] && [ -f "$step_log" ]; then
    echo "--- last lines of $step_log:" >&2
    tail -n 40 "$step_log" >&2
  fi
}
trap failed ERR

say "building $key into $dir"
rm -rf "$dir"
mkdir -p "$dir/logs" "$dir/src" "$dir/build"

export NODE_PATH="$node_path"
export EMSDK_PYTHON=/usr/bin/python3
export EM_CACHE="$dir/emcache"

step "emscripten's system libraries, linked into a cache of our own" cache
# Debian ships the cache complete and frozen; our copy is symlinks to it, without emscripten's
# SDL 1 headers and its CMake config that maps SDL2 to a port it would download.
system_cache="$(env -u EM_CACHE em-config CACHE)"
cp -rs "$system_cache" "$EM_CACHE"
rm -rf "$EM_CACHE/sysroot/include/SDL" "$EM_CACHE/sysroot/lib/cmake/SDL2"

emcc_v="$(emcc -v 2>&1 >/dev/null)"
[[ "$emcc_v" =~ emcc\ \(.*\)\ ([0-9.]+) ]] || die "cannot read emscripten's version from: $emcc_v"
emscripten_version="${BASH_REMATCH[1]}"
[[ "$emcc_v" =~ clang\ version\ ([0-9.]+) ]] || die "cannot read clang's version from: $emcc_v"
clang_version="${BASH_REMATCH[1]}"
platform="$(dirname "$(command -v emcc)")/../share/emscripten/cmake/Modules/Platform/Emscripten.cmake"
platform="$(realpath "$platform")"
[ -f "$platform" ] || die "no Emscripten.cmake at $platform"
cat >"$dir/toolchain.cmake" <<EOF
# Written by scripts/web-toolchain.sh for $key: emscripten's toolchain, plus
# - the versions it would otherwise ask emcc for at every check of a configure (a third of SDL's time),
# - -sUSE_SDL=0: else emcc puts its own SDL 1 headers in front of ours,
# - the prefix of the libraries built for it.
if(NOT "\$ENV{EM_CACHE}" STREQUAL "$dir/emcache")
  message(FATAL_ERROR "source $deps/env.sh before configuring a web build")
endif()
set(EMSCRIPTEN_VERSION "$emscripten_version")
set(CMAKE_C_COMPILER_VERSION "$clang_version")
set(CMAKE_CXX_COMPILER_VERSION "$clang_version")
include("$platform")
set(CMAKE_C_FLAGS_INIT "-sUSE_SDL=0")
set(CMAKE_CXX_FLAGS_INIT "-sUSE_SDL=0")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sUSE_SDL=0")
list(PREPEND CMAKE_FIND_ROOT_PATH "$prefix")
EOF

step "the source package from Debian: libsdl2 ${version_of[libsdl2]}" sources
# A temporary deb-src entry for each of the system's Debian entries, in an apt state of our own:
# neither /etc/apt nor the system's package lists change, nothing needs root, and nothing is left
# behind if this stops half-way.
apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
/usr/bin/python3 - "$codename" >"$apt_dir/sources.list" <<'EOF'
import glob, re, sys
codename = sys.argv[1]
def keep(suite):
    return codename and (suite == codename or suite.startswith(codename + '-'))
lines = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in re.split(r'\n\s*\n', open(path).read()):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith('#') or not line.strip():
                continue
            if line[0].isspace() and key:
                fields[key] += ' ' + line.strip()
            elif ':' in line:
                key, value = line.split(':', 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if 'deb' not in fields.get('types', '').split() or fields.get('enabled', 'yes').lower() == 'no':
            continue
        options = f" [signed-by={fields['signed-by']}]" if fields.get('signed-by', '').startswith('/') else ''
        for uri in fields.get('uris', '').split():
            for suite in fields.get('suites', '').split():
                if keep(suite):
                    lines.append(f"deb-src{options} {uri} {suite} {fields.get('components', 'main')}")
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r'\s*deb(\s+\[[^]]*\])?\s+(\S+)\s+(\S+)\s*(.*)', line)
        if m and keep(m.group(3)):
            lines.append(f"deb-src{m.group(1) or ''} {m.group(2)} {m.group(3)} {m.group(4)}")
print('\n'.join(dict.fromkeys(lines)))
EOF
[ -s "$apt_dir/sources.list" ] || die "apt has no Debian entry for '$codename' to take source packages from"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
(
  cat "$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" -q update
  cd "$dir/src"
  apt-get "${apt_opts[@]}" -q source --only-source \
    "libsdl2=${version_of[libsdl2]}"
) >"$step_log" 2>&1
rm -rf "$apt_dir"
# The unpacked tree of source package $1, by the name its changelog gives.
source_dir() {
  local tree
  for tree in "$dir"/src/*/; do
    if [ "$(head -n 1 "$tree/debian/changelog" | cut -d ' ' -f 1)" = "$1" ]; then
      echo "${tree%/}"
      return
    fi
  done
  die "no unpacked $1 source in $dir/src"
}
sdl_src="$(source_dir libsdl2)"

common=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  "-DCMAKE_TOOLCHAIN_FILE=$dir/toolchain.cmake")

step "configuring SDL2 (the slow part, about 3 to 5 minutes: each of its ~300 checks runs emcc)" sdl2-configure
# Only what the game uses: video with touch and events, the WebGL (GLES2) and software renderers,
# timers, files; the page plays the sounds. Of the software blitters, only the ones for 32-bit
# surfaces (the canvas, the labels): none for palettes, RLE, 16-bit lookups or YUV. Every byte of
# it is downloaded: the smallest code, optimised again with the game's at link time.
emcmake cmake -S "$sdl_src" -B "$dir/build/sdl2" "${common[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOADSO=OFF \
  -DSDL_LOCALE=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
  -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_CCACHE=OFF -DSDL_AUDIO=OFF \
  "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG -flto -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0" \
  >"$step_log" 2>&1

step "building SDL2" sdl2-build
{
  cmake --build "$dir/build/sdl2" -j "$jobs"
  cmake --install "$dir/build/sdl2"
} >"$step_log" 2>&1

step "checking the prefix" check
for lib in libSDL2.a; do
  [ -f "$prefix/lib/$lib" ] || die "$lib was not installed into $prefix/lib"
done
# The sources and build trees are not needed any more; the logs stay.
rm -rf "$dir/src" "$dir/build"
touch "$dir/complete"
step_done
# Keys of earlier versions or recipes go once no run has used them for a week: another checkout
# sharing the folder may still build with one.
for old in "$deps"/em*/; do
  old="${old%/}"
  [ "$old" = "$dir" ] && continue
  used="$old/last-used"
  [ -e "$used" ] || used="$old"
  [ -z "$(find "$used" -maxdepth 0 -mtime +7)" ] || rm -rf "$old"
done
trap - ERR
write_env
say "built $key in $((SECONDS - started)) s"
say "prefix:    $prefix"
say "toolchain: $dir/toolchain.cmake"
say "settings:  source $env_file"
