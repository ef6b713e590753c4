#!/usr/bin/env bash
# Regenerates the rendering reference pictures on purpose, after a deliberate change of how something
# is drawn: writes the reference documents (tests/data/render/*.klmr) from code, renders every line of
# tests/data/render/cases.txt with `klmr render` into its PNG, and lists what changed. Look at every
# changed picture before committing it.
#
#   scripts/update-render-references.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build}
DATA=tests/data/render
export QT_QPA_PLATFORM=offscreen

ninja -C "$BUILD_DIR" klmr make_render_references
"$BUILD_DIR/tests/render/make_render_references" "$DATA" >/dev/null

while read -r png document options; do
  case "$png" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086 # the options are separate words
  "$BUILD_DIR/klmr/klmr" render "$DATA/$document.klmr" "$DATA/$png.png" $options
done <"$DATA/cases.txt"

git status --short -- "$DATA" || true
