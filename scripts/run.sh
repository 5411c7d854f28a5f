#!/usr/bin/env bash
# Builds the project and starts one of its programs (default: the S-2300 editor, ardeno).
#   scripts/run.sh [program] [args...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prog="${1:-ardeno}"
[ $# -gt 0 ] && shift
bash "$here/scripts/build.sh"
build="${ESOCIAL_BUILD_DIR:-$here/build}"
exec "$build/bin/$prog" "$@"
