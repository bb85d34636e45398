#!/usr/bin/env bash
# Sets up the machine, builds Iron Precinct and runs every test.
#   scripts/test.sh              build in build/ and run the tests
#   scripts/test.sh --sanitize   the same in build-asan/ with AddressSanitizer + UndefinedBehaviorSanitizer
# Tests that need a display run under a virtual X server when there is no display. In CI (CI=true)
# warnings are errors; elsewhere a newer compiler's new warning does not stop the build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DIP_SANITIZE=ON -DIP_BUILD_BENCH=OFF)
fi

if [ "${CI:-}" = "true" ]; then
  cmake_args+=(-DIP_WERROR=ON)
else
  cmake_args+=(-DIP_WERROR=OFF)
fi

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir"

jobs=$(nproc 2>/dev/null || echo 2)
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 (and of GCC up to 13, LLVM up to 16) reads a
# dynamic TLS block as an old glibc's when its address happens to fall on a certain offset in a page, and
# the leak check's thread tracer then dies at exit ("Tracer caught signal 11") after a test has passed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
else
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
fi
