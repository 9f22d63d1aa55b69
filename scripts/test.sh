#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless.
# Extra arguments go to ctest (for example: -R Buffer).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$ROOT/scripts/install-deps.sh"
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_and_build "$BUILD" RelWithDebInfo
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 300 "$@"
