# Sourced by the install and package checks: a scratch folder removed on exit, and failures that are
# counted so that one run reports every fault, then summed up by `finish`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# finish MESSAGE: exits 1 after any failure, otherwise prints MESSAGE.
finish() {
  if ((failures > 0)); then
    echo "$failures failures" >&2
    exit 1
  fi
  echo "$1"
}
