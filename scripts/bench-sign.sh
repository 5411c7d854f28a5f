#!/usr/bin/env bash
# Measures what a host pays for a signature through the signing library's public calls (the text
# call and the file call) beside the signing engine alone and libxml2 + the xmlsec library in one
# run, in process, on events made at run time (3 KB to 200 MB, two shapes), the sides taking
# turns over at least five rounds; prints medians, ratios, peak memory and the memory a call
# leaves held, and checks every signature with `xmlsec1 --verify`.
#   bash scripts/bench-sign.sh [--quick] [--rounds N] [--only TEXT]
# (Release build in $ESOCIAL_BENCH_BUILD_DIR, default build-release/; --quick leaves out 50 and
# 200 MB.)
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
