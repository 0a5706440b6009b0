#!/usr/bin/env bash
# Renders every window of Tavelo into a PNG (default folder: screenshots/) on a virtual 96-dpi X
# display (Xvfb), so that the look can be checked without a desktop, and again at scale factor 2 into
# scale2/. Without Xvfb it falls back to Qt's offscreen platform, which draws the same widgets.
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
program="$build/tests/windows/tavelo_screenshots"
render() {
  mkdir -p "$1"
  if command -v xvfb-run > /dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$program" "$1"
  else
    QT_QPA_PLATFORM=offscreen "$program" "$1"
  fi
}
render "$out"
# Once more at twice the pixel density, as on a high-dpi screen, where text and charts must stay sharp.
QT_SCALE_FACTOR=2 render "$out/scale2"
echo "windows rendered into $out/ (and at scale factor 2 into $out/scale2/)"
