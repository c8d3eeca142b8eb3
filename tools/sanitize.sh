#!/usr/bin/env bash
# Builds the module and the native tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (and the standard library's assertions) in their
# own tree, then runs the native suite and the Python suite against that build.
# Any report is fatal. Usage: tools/sanitize.sh [PYTHON] (default .venv/bin/python)
set -euo pipefail
cd "$(dirname "$0")/.."
PY=${1:-.venv/bin/python}
PY="$(cd "$(dirname "$PY")" && pwd)/$(basename "$PY")"
BUILD=${VELMORA_SANITIZE_BUILD:-build/asan}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
CXX=${CXX:-g++}
PATH="$(dirname "$PY"):$PATH"   # cmake and ninja of the venv

# Every pack by default (their generated tables build uninstrumented, see
# CMakeLists.txt); VELMORA_SANITIZE_PACKS="initial;expansion" builds fewer, and
# the tests of the full catalogue then fail.
packs=(-UVELMORA_PACKS)
[ -n "${VELMORA_SANITIZE_PACKS:-}" ] && packs=("-DVELMORA_PACKS=$VELMORA_SANITIZE_PACKS")

mkdir -p "$BUILD"
# -O1 with line tables only: half the compile time of -O2 -g, with usable reports.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DPython_EXECUTABLE="$PY" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=address,undefined \
  "${packs[@]}" >"$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# cmake_package_consumer links an uninstrumented program against the installed
# library: it checks packaging, which the normal stage covers.
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -E '^cmake_package_consumer$'

# CPython is not instrumented, so the sanitizer runtime must be loaded before
# it, and the C++ runtime with it (the runtime's exception interceptor needs
# the real __cxa_throw at start-up). Python's own allocator is switched off so
# that the runtime sees every object. Leak checking stays off: the interpreter
# keeps memory until exit by design (valgrind covers leaks, see tests/valgrind).
runtime="$("$CXX" -print-file-name=libasan.so) $("$CXX" -print-file-name=libstdc++.so)"
for lib in $runtime; do [ -f "$lib" ] || { echo "no $lib for $CXX" >&2; exit 1; }; done
where=$(LD_PRELOAD="$runtime" PYTHONMALLOC=malloc PYTHONPATH="$BUILD" "$PY" -c 'import velmora; print(velmora.__file__)')
case "$where" in "$PWD/$BUILD"/*|"$BUILD"/*) ;; *) echo "velmora came from $where, not $BUILD" >&2; exit 1;; esac
# test_packaging builds and installs an uninstrumented wheel of its own, and
# test_gallery_browser drives a browser; neither calls this build. The
# realtime tests check velmora-live's frames against the wall clock, which a
# parallel run under the sanitizer's runtime would skew; they call the module
# only through velmora.sample, which the rest of the suite covers here.
LD_PRELOAD="$runtime" PYTHONMALLOC=malloc PYTHONPATH="$BUILD" \
  "$PY" -m pytest -q -n "$JOBS" -p no:cacheprovider -m 'not realtime' tests/python \
  --ignore=tests/python/test_packaging.py --ignore=tests/python/test_gallery_browser.py
