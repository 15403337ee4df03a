#!/usr/bin/env bash
# Builds the image decoder fuzz target with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) into build-fuzz/ and runs it on a copy of
# the seed corpus.
#   scripts/fuzz.sh [seconds=60] [extra libFuzzer arguments...]
# Findings (crash-*, leak-*, timeout-*, oom-*) are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

out=build-fuzz
mkdir -p "$out/findings"
cxx="${CXX_FUZZ:-clang++}"
common=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Isrc -Iinclude -Itests)

# The seed corpus generator uses the same file writers as the tests.
if [ ! -x "$out/make_corpus" ] || [ fuzz/make_corpus.cpp -nt "$out/make_corpus" ] ||
   [ tests/support/image_files.cpp -nt "$out/make_corpus" ] || [ tests/support/files.cpp -nt "$out/make_corpus" ]; then
  "$cxx" "${common[@]}" fuzz/make_corpus.cpp tests/support/image_files.cpp tests/support/files.cpp \
    -o "$out/make_corpus" -lpng -ljpeg -lgif
fi
if [ -z "$(ls -A fuzz/corpus 2>/dev/null)" ]; then
  mkdir -p fuzz/corpus
  "$out/make_corpus" fuzz/corpus
fi

"$cxx" "${common[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION \
  fuzz/fuzz_image_decoder.cpp \
  src/image/image_decoder.cpp src/image/png_decoder.cpp src/image/jpeg_decoder.cpp \
  src/image/gif_decoder.cpp src/image/bmp_decoder.cpp \
  -o "$out/fuzz_image_decoder" -lpng -ljpeg -lgif

# Run on a copy so the checked-in seeds stay small; new inputs collect there
# and are kept for the next run (delete build-fuzz/corpus to start afresh).
mkdir -p "$out/corpus"
cp -n fuzz/corpus/* "$out/corpus/"
# FUZZ_JOBS=N runs N fuzzing processes sharing the corpus (their logs are
# build-fuzz/fuzz-*.log).
jobs="${FUZZ_JOBS:-1}"
cd "$out"
args=(corpus -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=3072 -timeout=10
      -artifact_prefix=findings/ -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  args+=(-jobs="$jobs" -workers="$jobs")
fi
./fuzz_image_decoder "${args[@]}" "$@"
