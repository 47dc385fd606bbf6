#!/usr/bin/env bash
# Builds Bullet's collision, dynamics and math libraries with emcc from Debian's source package, once:
# the libraries and headers stay under OUT (build-web/bullet) and later runs only check they are there.
set -euo pipefail

out="$(realpath -m "${1:?usage: bullet.sh OUT [JOBS]}")"
jobs="${2:-2}"
stamp="$out/install/.built"
if [ -f "$stamp" ]; then
  exit 0
fi

mkdir -p "$out/src"
source_dir="$(find "$out/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
if [ -z "$source_dir" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  # The source package comes from the same archive and suite as the binary packages.
  if ! apt-get source --print-uris bullet >/dev/null 2>&1; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -n 's/^Types: deb$/Types: deb-src/p;/^URIs:/p;/^Suites:/p;/^Components:/p;/^Signed-By:/p;/^$/p' \
        /etc/apt/sources.list.d/debian.sources | $sudo tee /etc/apt/sources.list.d/racer-web-src.sources >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/racer-web-src.list >/dev/null
    fi
    $sudo apt-get update -q
  fi
  (cd "$out/src" && apt-get source -q --download-only bullet >/dev/null && dpkg-source -x bullet_*.dsc >/dev/null)
  source_dir="$(find "$out/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
fi

echo "bullet.sh: building Bullet with emcc from $source_dir"
emcmake cmake -S "$source_dir" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/install" \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_SHARED_LIBS=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF \
  -DCMAKE_CXX_FLAGS="-ffp-contract=off" >/dev/null
cmake --build "$out/build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
mkdir -p "$out/install/lib" "$out/install/include"
for lib in BulletDynamics BulletCollision LinearMath; do
  cp "$(find "$out/build" -name "lib$lib.a" | head -1)" "$out/install/lib/"
done
(cd "$source_dir/src" && find . -name '*.h' -exec cp --parents {} "$out/install/include/" \;)
touch "$stamp"
