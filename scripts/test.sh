#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Prints one line per step,
# then a summary: the counts, each skipped test with its reason, and the
# whole output of each test that failed (ctest's own log is kept in
# BUILD_DIR/test.log, the results in BUILD_DIR/test-results.xml).
#   scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
scripts/setup.sh "$@"
results="$(readlink -f "$build_dir")/test-results.xml"
log="$build_dir/test.log"
rm -f "$results"
echo "test: running the tests in $build_dir on $(nproc) processors"
status=0
ctest --test-dir "$build_dir" -j "$(nproc)" --timeout 600 --output-junit "$results" >"$log" 2>&1 ||
  status=$?
if [ ! -s "$results" ]; then
  # ctest stopped before it ran anything (a broken build tree, say).
  cat "$log" >&2
  exit 1
fi
python3 scripts/test_summary.py "$results" || status=1
exit "$status"
