#!/usr/bin/env bash
# Builds Bullet's collision, dynamics and math libraries with emcc from Debian's source package, once
# per machine: the libraries and headers go to a cache folder outside the clone, named after the
# source version and a hash of the compiler and flags, so every clone (and every CI run) reuses them.
# Prints the folder (holding include/ and lib/).
#   usage: bullet.sh [JOBS]    (RACER_WEB_CACHE names another cache root)
set -euo pipefail

jobs="${1:-2}"
cache_root="${RACER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/racer-web}"

# The version the archive has, read from the binary package's index (no deb-src needed for that).
fields="$(apt-cache show --no-all-versions libbullet-dev)"
version="$(sed -n 's/^Source: bullet (\(.*\))$/\1/p' <<<"$fields")"
if [ -z "$version" ]; then
  version="$(sed -n 's/^Version: //p' <<<"$fields" | head -1)"
fi
[ -n "$version" ] || { echo "bullet.sh: apt knows no libbullet-dev" >&2; exit 1; }

flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF
  -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
  "-DCMAKE_CXX_FLAGS=-ffp-contract=off")
hash="$(printf '%s\n' "$(emcc --version | head -1)" "${flags[@]}" | sha256sum | cut -c1-12)"
out="$cache_root/bullet-${version//[^A-Za-z0-9.+_-]/_}-$hash"
if [ -f "$out/.built" ]; then
  echo "$out"
  exit 0
fi

mkdir -p "$cache_root"
# Two clones building at once: one builds, the other waits and then finds it built.
exec 9>"$cache_root/bullet.lock"
flock 9
if [ -f "$out/.built" ]; then
  echo "$out"
  exit 0
fi

work="$(mktemp -d "$cache_root/bullet-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
# The source package comes from the same archive and suite as the binary packages.
if ! apt-get source --print-uris "bullet=$version" >/dev/null 2>&1; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n 's/^Types: deb$/Types: deb-src/p;/^URIs:/p;/^Suites:/p;/^Components:/p;/^Signed-By:/p;/^$/p' \
      /etc/apt/sources.list.d/debian.sources | $sudo tee /etc/apt/sources.list.d/racer-web-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/racer-web-src.list >/dev/null
  fi
  $sudo apt-get update -q >&2
fi
if ! (cd "$work" && apt-get source -q --download-only "bullet=$version" && dpkg-source -x bullet_*.dsc) \
  >"$work/source.log" 2>&1; then
  cat "$work/source.log" >&2
  exit 1
fi
source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' | head -1)"

echo "bullet.sh: building Bullet $version with emcc into $out" >&2
# Bullet's configure and build talk a lot: their output is shown only when they fail.
if ! { emcmake cmake -S "$source_dir" -B "$work/build" "${flags[@]}" &&
  cmake --build "$work/build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
mkdir -p "$work/install/lib" "$work/install/include"
for lib in BulletDynamics BulletCollision LinearMath; do
  cp "$(find "$work/build" -name "lib$lib.a" | head -1)" "$work/install/lib/"
done
(cd "$source_dir/src" && find . -name '*.h' -exec cp --parents {} "$work/install/include/" \;)
touch "$work/install/.built"
rm -rf "$out"
mv "$work/install" "$out"
echo "$out"
