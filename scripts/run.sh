#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the given files.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$ROOT/scripts/install-deps.sh"
BUILD="${BUILD_DIR:-$ROOT/build}"
PROGRAM=scrivelle
configure_and_build "$BUILD" RelWithDebInfo "$PROGRAM"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): start this from a desktop session," >&2
    echo "or run it under a virtual one: xvfb-run ./scripts/run.sh [file...]" >&2
    exit 1
fi
exec "$BUILD/bin/$PROGRAM" "$@"
