#!/usr/bin/env bash
# Renders every window of Tavelo into a PNG (default folder: screenshots/), offscreen, so that the
# look can be checked without a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots}
if ! fc-list :lang=ja | grep -q .; then
  echo "no Japanese font installed: run scripts/install-deps.sh first" >&2
  exit 1
fi
build=${TAVELO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVELO_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target tavelo_screenshots
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/windows/tavelo_screenshots" "$out"
echo "windows rendered into $out/"
