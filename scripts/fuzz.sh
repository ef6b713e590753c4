#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it on its corpus in fuzz/corpus/NAME/.
#   scripts/fuzz.sh NAME SECONDS   fuzz a scratch copy of the corpus for SECONDS, then merge the inputs
#                                  that reach new code back into the corpus
#   scripts/fuzz.sh NAME replay    run every input of the corpus once (what the tests do)
# NAME is the target without its fuzz_ prefix, e.g. document_reader. Crashes, leaks and timeouts are
# saved as fuzz/crash-*, fuzz/leak-*, fuzz/timeout-*.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] || ! [[ $2 =~ ^([0-9]+|replay)$ ]]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS|replay" >&2
  exit 2
fi
name=$1
mode=$2
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
corpus=fuzz/corpus/$name

if [ ! -f "$build_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DKELMORA_FUZZ=ON >/dev/null
elif ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$build_dir/CMakeCache.txt"; then
  echo "fuzz: $build_dir is not a clang build; remove it or set FUZZ_BUILD_DIR" >&2
  exit 2
fi
cmake --build "$build_dir" --target "fuzz_$name" make_seed_corpus
fuzzer=$build_dir/fuzz/fuzz_$name

if [ -z "$(ls -A "$corpus" 2>/dev/null)" ]; then
  "$build_dir/fuzz/make_seed_corpus" "$corpus"
fi

limits=(-malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 -artifact_prefix=fuzz/)

if [ "$mode" = replay ]; then
  exec "$fuzzer" "${limits[@]}" -runs=0 "$corpus"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -a "$corpus"/. "$scratch"/
status=0
"$fuzzer" "${limits[@]}" -max_total_time="$mode" -print_final_stats=1 "$scratch" || status=$?
# Only inputs that reach code the committed corpus does not are added, so it stays small.
"$fuzzer" "${limits[@]}" -merge=1 "$corpus" "$scratch"
echo "fuzz: $(ls "$corpus" | wc -l) inputs in $corpus"
exit "$status"
