#!/usr/bin/env bash
# The main job: builds the library and prints the example receipt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >/dev/null
./build/examples/receipt
