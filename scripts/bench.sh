#!/usr/bin/env bash
# Builds in release mode and runs every benchmark; each figure is printed as
# "BENCH <name> <value> <unit>". Pass benchmark names (e.g. buffer) to run only those.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$ROOT/scripts/install-deps.sh" --bench
BUILD="${BUILD_DIR:-$ROOT/build-release}"
# The benchmarks and the program they start, not the tests, which the run does not need.
configure_and_build "$BUILD" Release benchmarks
export QT_QPA_PLATFORM=offscreen
status=0
for exe in "$BUILD"/bin/bench_*; do
    [ -x "$exe" ] || continue
    name="$(basename "$exe")"
    if [ $# -gt 0 ]; then
        wanted=0
        for w in "$@"; do [ "$name" = "bench_$w" ] && wanted=1; done
        [ $wanted -eq 1 ] || continue
    fi
    echo "== $name"
    "$exe" || status=1
done
exit $status
