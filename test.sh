#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

# The committed fuzz corpora must still run cleanly: a clang build of the core and the picture
# decoders with the sanitizers.
# It runs before ctest so that ctest's summary stays the last thing printed.
status=0
for target in document_reader jpeg gif bmp ico emf wmf png svg heif label_templates barcode_record merge_data typed_lengths; do
  replay_log="$BUILD_DIR/fuzz-replay-$target.log"
  if bash scripts/fuzz.sh "$target" replay >"$replay_log" 2>&1; then
    echo "Fuzz corpus replay: $target, $(grep -m1 -o '[0-9]* files found' "$replay_log" || echo '?'), no failure"
  else
    cat "$replay_log"
    echo "Fuzz corpus replay failed: $target (log: $replay_log)"
    status=1
  fi
done

# The engine, `klmr` and the tests of the core, the renderers and the output once more with the address
# and undefined-behaviour sanitizers, and `klmr` over the reader's fuzz corpus: integer overflow and
# memory errors on damaged documents fail the run.
if ! bash scripts/sanitize.sh; then
  status=1
fi

export QT_QPA_PLATFORM=offscreen
ctest_status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600 || ctest_status=$?
if [ "$ctest_status" -ne 0 ]; then
  status=$ctest_status
  echo
  echo "Failed tests:"
  sed -n 's/^[0-9]*:\(.*\)$/  \1/p' "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
fi
exit "$status"
