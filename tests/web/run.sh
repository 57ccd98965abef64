#!/usr/bin/env bash
# The browser tests (tests/web/*.test.js) on the build scripts/web made:
# Debian's Chromium, playwright-core as tests/web/package-lock.json pins it,
# node's test runner.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v chromium >/dev/null && [ -z "${CHROMIUM:-}" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y --no-install-recommends chromium
fi
cd "$here"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
node --test "$here"/*.test.js
