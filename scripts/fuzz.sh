#!/usr/bin/env bash
# Runs one fuzzer of tests/fuzz for a given time under the address and undefined-behaviour
# sanitizers.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]      TARGET: parser, verifier, bytecanonical, codecs or answers
#
# The build (clang with libFuzzer) goes to $ESOCIAL_FUZZ_BUILD_DIR (default build-fuzz). The
# fuzzer starts from the committed corpus (tests/fuzz/corpus/TARGET) and keeps what it finds in
# the build folder (fuzz-work/TARGET); inputs that break an invariant, crash, leak, time out or
# exhaust memory land in fuzz-work/TARGET-findings/. A finding worth keeping goes into the
# committed corpus, so that the replay test keeps it fixed.
set -euo pipefail

target=${1:?usage: fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ESOCIAL_FUZZ_BUILD_DIR:-$root/build-fuzz}
case "$target" in parser|verifier|bytecanonical|codecs|answers) ;; *) echo "unknown target: $target" >&2; exit 2 ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DESOCIAL_SANITIZE=ON -DESOCIAL_FUZZ=ON -DESOCIAL_BENCHMARKS=OFF
fi
cmake --build "$build" --target "fuzz_$target" -j "${ESOCIAL_FUZZ_JOBS:-4}"

work=$build/fuzz-work/$target
findings=$build/fuzz-work/$target-findings
mkdir -p "$work" "$findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/bin/fuzz_$target" "$work" "$root/tests/fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$findings/"
