#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $ESOCIAL_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${ESOCIAL_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja ${ESOCIAL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" ${ESOCIAL_TARGETS:+--target $ESOCIAL_TARGETS}
