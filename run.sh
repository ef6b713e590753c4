#!/usr/bin/env bash
# Sets up what is missing, builds and starts Kelmora Photo Collage.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target kelmora klmr

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "There is no display to show the window on. Start it under a virtual display:"
  echo "  xvfb-run -a -s '-screen 0 1280x800x24' $BUILD_DIR/app/kelmora $*"
  exit 1
fi
exec "$BUILD_DIR/app/kelmora" "$@"
