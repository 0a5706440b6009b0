#!/usr/bin/env bash
# Installs what is missing, builds Tavelo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVELO_BENCH=OFF
cmake --build build -j"$(nproc)" --target tavelo
exec build/src/app/tavelo "$@"
