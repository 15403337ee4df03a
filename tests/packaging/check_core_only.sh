#!/usr/bin/env bash
# check_core_only.sh SOURCE_DIR WORK_DIR CC CXX
# A packager's build of the library alone: every optional part's packages
# hidden from CMake (as on a machine that has only the library's own), the
# plain configure must succeed, name what each left-out part needs, and the
# build must give both libraries.
set -euo pipefail
source=$1 work=$2 cc=$3 cxx=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
hidden=()
# (zlib stays: libpng needs it.)
for package in Freetype CLI11 nlohmann_json GTest benchmark PkgConfig; do
  hidden+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
# Zint has no CMake package: it is found by path, here a folder without it.
if ! cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "${hidden[@]}" \
    -DZINT_INCLUDE_DIR="$work" \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  fail "the plain configure failed without the optional packages"
fi
for line in "leaving out the print preview renderer (missing: libfreetype-dev, libzint-dev)" \
            "leaving out the command-line tool (missing: libfreetype-dev, libzint-dev, libcli11-dev, nlohmann-json3-dev)" \
            "leaving out the printer emulator (missing: libfreetype-dev, libzint-dev)" \
            "leaving out the tests (missing: libgtest-dev)" \
            "leaving out the benchmarks (missing: libgtest-dev, libbenchmark-dev)" \
            "leaving out the printer application (missing: pkg-config, libpappl-dev)" \
            "building the library, the examples"; do
  grep -qF "quintara: $line" "$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "configure did not say: quintara: $line"; }
done
echo "== configured without the optional packages"
if ! cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  fail "the library alone did not build"
fi
for library in libquintara.so libquintara.a; do
  [ -n "$(find "$work/build" -name "$library")" ] || fail "no $library was built"
done
echo "core only: libquintara.so and libquintara.a built"
