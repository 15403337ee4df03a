#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and
# builds, one line per step; a step's own output is shown only if it fails.
# Used by the README's commands and by CI; cheap to run again.
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs a command with its output kept aside; prints it if the command fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

packages=(
  g++ cmake ninja-build pkg-config make    # compiler and build tools
  libpng-dev libjpeg62-turbo-dev libgif-dev # image decoding: PNG, JPEG, GIF
  libgtest-dev                             # tests
  libbenchmark-dev                         # benchmarks
  clang libclang-rt-14-dev                 # the fuzz targets: clang, its libFuzzer and sanitizer runtimes
  python3                                  # a TCP peer in tests that is not our code; the Python package
  python3-pytest python3-setuptools python3-pip # the Python package: its tests, building and installing it
  iproute2                                 # network namespaces in tests
  zxing-cpp-tools                          # a barcode decoder that reads rendered ZPL labels in tests
  libcli11-dev nlohmann-json3-dev          # the command-line tool: options, JSON output
  libzint-dev                              # the print preview renderer: barcodes and 2D symbols
  libfreetype-dev fonts-dejavu-core        # the print preview renderer: text in the DejaVu fonts
  zlib1g-dev                               # the print preview renderer: compressed ZPL graphics
  libpappl-dev                             # the printer application (IPP Everywhere, on PAPPL)
  cups-ipp-utils                           # ipptool: the independent IPP client of the printer application's tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: updating the package lists"
  quietly $sudo apt-get update
  echo "setup: installing ${missing[*]}"
  quietly $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir="${1:-build}"
shift || true
# The project's own builds treat warnings as errors; users' builds do not.
if [ ! -f "$build_dir/build.ninja" ]; then
  echo "setup: configuring $build_dir"
  quietly cmake -S . -B "$build_dir" -G Ninja -DQUINTARA_WERROR=ON "$@"
elif (($#)); then
  echo "setup: configuring $build_dir"
  quietly cmake "$build_dir" "$@"
fi
echo "setup: building $build_dir (this takes a minute the first time)"
quietly cmake --build "$build_dir" -j "$(nproc)"
echo "setup: $build_dir is built"
