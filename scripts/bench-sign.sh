#!/usr/bin/env bash
# Measures the signing engine beside libxml2 + the xmlsec library in one run, in process, on
# documents made at run time (3 KB, 1 MB, 5 MB, 50 MB), parsing and canonicalising 5 MB alone,
# and 50 events through the signing library's text call; prints each ratio and peak memory and
# checks every signature with `xmlsec1 --verify`.
#   bash scripts/bench-sign.sh [--quick]     (Release build in $ESOCIAL_BENCH_BUILD_DIR, default build-release/)
# The peer (libxmlsec1-dev) is a benchmark dependency only; it is installed here when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${ESOCIAL_BENCH_BUILD_DIR:-$here/build-release}"
bash "$here/scripts/setup.sh"
if ! dpkg-query -W -f='${Status}' libxmlsec1-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libxmlsec1-dev
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target sign_compare belcora
"$build/bin/sign_compare" "$@"
