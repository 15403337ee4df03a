#!/usr/bin/env bash
# Builds the renderer's fuzz targets (one per command language) with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs them, each on a copy of its seeds in
# fuzz/render_seeds/LANGUAGE.
#   scripts/fuzz_render.sh [seconds=60] [languages...=escpos tspl zpl cpcl]
# The languages run side by side, one process each; their logs are
# build-fuzz/render-LANGUAGE.log and findings (crash-*, leak-*, timeout-*,
# oom-*) go to build-fuzz/findings/LANGUAGE/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
languages=("$@")
((${#languages[@]})) || languages=(escpos tspl zpl cpcl)

out=build-fuzz
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Irender/include -Irender/src
       $(pkg-config --cflags freetype2)
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
libs=(-lzint $(pkg-config --libs freetype2) -lpng -lz)

# The renderer's objects are built once and shared by every target.
objects=()
mkdir -p "$out/render-objects"
for src in render/src/*/*.cpp; do
  obj="$out/render-objects/$(echo "$src" | tr / _).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ render/include/quintara/render.h -nt "$obj" ]; then
    "$cxx" "${flags[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" \
      -c "$src" -o "$obj"
  fi
  objects+=("$obj")
done

pids=()
for lang in "${languages[@]}"; do
  "$cxx" "${flags[@]}" "fuzz/fuzz_render_$lang.cpp" "${objects[@]}" "${libs[@]}" -o "$out/fuzz_render_$lang"
  mkdir -p "$out/render-corpus/$lang" "$out/findings/$lang"
  cp -n "fuzz/render_seeds/$lang/"* "$out/render-corpus/$lang/"
  # Inputs stay small so that each run is quick; -timeout catches slow ones.
  (cd "$out" && "./fuzz_render_$lang" "render-corpus/$lang" -max_total_time="$seconds" -max_len=8192 \
     -rss_limit_mb=2048 -timeout=10 -artifact_prefix="findings/$lang/" -print_final_stats=1 \
     >"render-$lang.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_render: ${languages[$i]} found a problem: see $out/render-${languages[$i]}.log and $out/findings/${languages[$i]}/" >&2
    status=1
  fi
done
for lang in "${languages[@]}"; do
  echo "fuzz_render $lang: $(grep -E '^stat::number_of_executed_units' "$out/render-$lang.log" | awk '{print $2}') runs, $(ls "$out/findings/$lang" | wc -l) findings"
done
exit "$status"
