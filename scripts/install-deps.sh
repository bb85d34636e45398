#!/usr/bin/env bash
# Installs every Debian package Iron Precinct needs to build, test and run.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config g++ clang clang-format
  # a faster linker (the build falls back on GNU ld without it)
  lld
  # fuzzing with clang's libFuzzer (tests/fuzz/fuzz.sh)
  libclang-rt-14-dev
  # engine core and platform services
  libglm-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libstb-dev
  # data kits
  libexpat1-dev libzip-dev
  # physics and navigation
  libbullet-dev librecast-dev
  # window, drawing, input, sound, fonts
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev fonts-dejavu-core
  # full-screen video (FFmpeg's decoding, picture and sound conversion libraries)
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # 3D models (glTF 2.0 binary files)
  libtinygltf-dev
  # app command line
  libcli11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # headless window tests and asset generation
  xvfb xauth libgl1-mesa-dri sox espeak-ng python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root, or: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
