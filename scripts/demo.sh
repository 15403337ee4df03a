#!/usr/bin/env bash
# The main job: builds everything, starts the printer emulator on a free port,
# prints the example receipt to it over TCP (the example then reads the
# printer's status back), stops the emulator and shows the job it recorded.
# Leaves nothing behind; exits non-zero if any step failed.
#   scripts/demo.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
scripts/setup.sh "$build_dir"
emulator="$build_dir/tools/emulator/quintara-emulator"
receipt="$build_dir/examples/receipt"

work="$(mktemp -d)"
emulator_pid=""
cleanup() {
  if [ -n "$emulator_pid" ] && kill -0 "$emulator_pid" 2>/dev/null; then
    kill -KILL "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  exec 3<&- 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "demo: $*" >&2
  if [ -s "$work/emulator.log" ]; then
    echo "demo: emulator log:" >&2
    sed 's/^/  /' "$work/emulator.log" >&2
  fi
  exit 1
}

# The emulator's first line says where it listens; read it through a FIFO so
# the script waits for that line and not for a fixed time.
mkfifo "$work/stdout"
"$emulator" --listen 127.0.0.1:0 --out "$work/jobs" >"$work/stdout" 2>"$work/emulator.log" &
emulator_pid=$!
exec 3<"$work/stdout"
line=""
read -r -t 10 line <&3 || fail "the emulator did not start"
port="${line##*:}"
case "$line:$port" in
  "listening on 127.0.0.1:"*:[0-9]*) ;;
  *) fail "unexpected first line from the emulator: \"$line\"" ;;
esac
echo "== emulator $line"

echo "== receipt example on NET,127.0.0.1,$port"
receipt_status=0
"$receipt" "NET,127.0.0.1,$port" || receipt_status=$?

kill -TERM "$emulator_pid"
emulator_status=0
wait "$emulator_pid" || emulator_status=$?
emulator_pid=""

echo "== emulator log"
sed 's/^/  /' "$work/emulator.log"
[ "$receipt_status" -eq 0 ] || fail "the receipt example failed with status $receipt_status"
[ "$emulator_status" -eq 0 ] || fail "the emulator exited with status $emulator_status"

job="$work/jobs/job-000001.bin"
[ -s "$job" ] || fail "no job was recorded"
echo "== recorded job: $(wc -c <"$job") bytes"
od -An -tx1 -v "$job"
