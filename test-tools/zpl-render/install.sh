#!/usr/bin/env bash
# Installs the test-only ZPL renderer into test-tools/zpl-render/node_modules
# from the npm registry (pinned by package-lock.json). The tests that render
# labels skip with a message when it is not installed, as in CI, which has no
# npm registry.
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "install.sh: npm is needed (Debian package npm)" >&2; exit 1; }
npm ci --no-audit --no-fund
