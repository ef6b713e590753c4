#!/usr/bin/env bash
# Undefined behaviour and memory errors fail the build: builds the engine, `klmr` and the tests of the
# core, the renderers and the output with AddressSanitizer and UndefinedBehaviorSanitizer (into
# build-sanitize/, apart from the normal build), runs those tests, then runs `klmr info`, `render`,
# `export` to a picture and `export` to the vector PDF on every document of the reader's fuzz corpus,
# most of them damaged in ways no writer produces. A bad document may make `klmr` fail, as it should; only a sanitizer report or a crash fails
# this script. The widget tests stay out: they take long to build and reach the engine through the same
# code.
#   scripts/sanitize.sh            build, test, replay the corpus
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
# Alignment stays unchecked: the record body is packed as it stands in a file, and the tests' EXPECT_EQ
# binds references to its fields, which x86 reads as well as any other (the program's own code copies
# them; the reader's fuzz replay checks that).
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize=alignment"
flags+=" -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DKELMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  "${launcher[@]}" >/dev/null
tests=(core_tests render_text_tests render_shape_tests render_pipeline_tests render_picture_tests
  render_effect_tests output_tests)
cmake --build "$build_dir" -j "$(nproc)" --target klmr "${tests[@]}" >"$build_dir/build.log" 2>&1 ||
  { tail -n 40 "$build_dir/build.log"; echo "Sanitizer build failed (log: $build_dir/build.log)"; exit 1; }

# A finding ends the program with status 86; leaks of the font and platform libraries are not ours.
export ASAN_OPTIONS=exitcode=86:detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:exitcode=86:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${tests[@]}"; do
  binary=$(find "$build_dir/tests" -type f -name "$t" | head -n1)
  log="$build_dir/sanitize-$t.log"
  if "$binary" >"$log" 2>&1; then
    echo "Sanitizer tests: $t, $(grep -m1 -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log" || echo '?'), no finding"
  else
    tail -n 60 "$log"
    echo "Sanitizer tests failed: $t (log: $log)"
    status=1
  fi
done

klmr=$build_dir/klmr/klmr
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$build_dir/sanitize-klmr.log"
: >"$log"
runs=0
for document in fuzz/corpus/document_reader/*; do
  for command in "info" "render OUT.png" "export OUT.jpg" "export OUT.pdf"; do
    read -r verb out <<<"$command"
    args=("$verb" "$document")
    if [ -n "${out:-}" ]; then args+=("$scratch/$out"); fi
    runs=$((runs + 1))
    code=0
    timeout 60 "$klmr" "${args[@]}" >"$scratch/out.log" 2>&1 || code=$?
    if [ "$code" -eq 86 ] || [ "$code" -ge 124 ]; then
      { echo "== klmr ${args[*]} (exit $code)"; cat "$scratch/out.log"; } >>"$log"
      status=1
    fi
  done
done
if grep -q '^== klmr' "$log"; then
  head -n 80 "$log"
  echo "Sanitizer klmr replay failed: $(grep -c '^== klmr' "$log") of $runs runs (log: $log)"
else
  echo "Sanitizer klmr replay: $runs runs on fuzz/corpus/document_reader, no finding"
fi
exit "$status"
