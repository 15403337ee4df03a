#!/usr/bin/env bash
# check_test_summary.sh SOURCE_DIR WORK_DIR
# scripts/test_summary.py on the results of a small ctest project with one
# test of each outcome: the counts, a skipped test's own reason (not
# GoogleTest's banner), a failure's whole output, a test that could not start
# counted as failed, and the exit status.
set -euo pipefail
source=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(outcomes NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME skips COMMAND sh -c "printf '%s\n' '[ RUN      ] A.B' 'a_test.cpp:12: Skipped' 'no printer on this machine' '[  SKIPPED ] A.B (0 ms)'")
set_tests_properties(skips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME fails COMMAND sh -c "echo first line; echo second line; exit 3")
add_test(NAME cannot_start COMMAND /nonexistent/program)
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null
ctest --test-dir "$work/build" --output-junit "$work/results.xml" >/dev/null 2>&1 || true
status=0
python3 "$source/scripts/test_summary.py" "$work/results.xml" >"$work/summary.txt" 2>&1 || status=$?
cat "$work/summary.txt"
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
for line in "test: 4 tests in " ": 1 passed, 1 skipped, 2 failed" \
            "test: skipped skips: no printer on this machine" \
            "test: FAILED fails; its output:" "first line" "second line" \
            "test: FAILED cannot_start; its output:" "test: failed: fails, cannot_start"; do
  grep -qF -- "$line" "$work/summary.txt" || fail "the summary lacks: $line"
done
# Passing tests' output stays out of the summary.
if grep -qx "fine" "$work/summary.txt"; then fail "a passing test's output was printed"; fi
echo "test summary: as expected"
