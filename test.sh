#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
if [ "$status" -ne 0 ]; then
  echo
  echo "Failed tests:"
  sed -n 's/^[0-9]*:\(.*\)$/  \1/p' "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
fi
exit "$status"
