#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and
# builds. Used by the README's commands and by CI; cheap to run again.
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config make    # compiler and build tools
  libpng-dev libjpeg62-turbo-dev libgif-dev # image decoding: PNG, JPEG, GIF
  libgtest-dev libgmock-dev                # tests
  libbenchmark-dev                         # benchmarks
  clang                                    # the fuzz target (libFuzzer)
  python3                                  # a TCP peer in tests that is not our code
  iproute2                                 # network namespaces for broadcast tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir="${1:-build}"
shift || true
# The project's own builds treat warnings as errors; users' builds do not.
if [ ! -f "$build_dir/build.ninja" ]; then
  echo "setup: configuring $build_dir"
  cmake -S . -B "$build_dir" -G Ninja -DQUINTARA_WERROR=ON "$@" >/dev/null
elif (($#)); then
  cmake "$build_dir" "$@" >/dev/null
fi
echo "setup: building $build_dir"
cmake --build "$build_dir" -j "$(nproc)"
