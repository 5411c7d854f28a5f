#!/usr/bin/env bash
# Builds the project and runs every test offscreen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${ESOCIAL_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
# The W3C XML suite for the parser's conformance test, fetched once into the build folder.
if [ -z "${ESOCIAL_XML_CONFORMANCE:-}" ]; then
  ESOCIAL_XML_CONFORMANCE="$(bash "$here/scripts/xml-suite.sh" "$build/outside")"
  export ESOCIAL_XML_CONFORMANCE
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
