#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libsdl2-dev libgl-dev
  libopenal-dev  # sound: OpenAL Soft mixes, places and Doppler-shifts the voices
  nlohmann-json3-dev libfmt-dev
  libstb-dev fonts-dejavu-core fonts-quicksand
  libdeflate-dev  # PNGs inflate with it (stb_image decodes the kinds the fast reader leaves)
  libtbb-dev libssl-dev
  xvfb xauth
  libgl1-mesa-dri libegl-mesa0 libegl1  # the window and pictures through Mesa (llvmpipe without a GPU)
  clang-format clang-tidy python3  # make test's format and clang-tidy checks, its scripts
  ccache  # builds reuse objects compiled before, in any clone
  gnuplot-nox
  clang libclang-rt-14-dev  # make fuzz: libFuzzer and the sanitizer runtimes
)
# `deps.sh web`: what `make web` and its browser test need besides.
if [ "${1:-}" = web ]; then
  packages+=(emscripten node-acorn dpkg-dev chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps.sh: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
