#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test: the default build's suite (as root, then as a user
# without root rights) and the window program end to end under X, the same suite under AddressSanitizer
# and UndefinedBehaviorSanitizer, the tests of the parallel run under ThreadSanitizer, a plain build and
# its Debian package (installed, worked and removed), a build of the core without Qt, and the fuzzers
# briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh

cmake --preset default
cmake --build --preset default
ctest --preset default
# The same suite as a user without root rights, where the tests that root skips run.
bash scripts/test-unprivileged.sh

# The window program end to end on a real X server with a window manager, driven by xdotool.
bash tests/e2e/window-program.sh build/default/app/Tarvolin

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The parallel run's tests (files rewritten at the same time, compared byte for byte with the run in
# turn) under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

# A packager's plain build: no preset, no warnings as errors; then its Debian package, installed on this
# machine, worked, validated and removed again.
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build/plain -j2
bash scripts/test-package.sh build/plain

# The core and the command line must build where no Qt is found at all.
cmake --preset core
cmake --build --preset core

# Every fuzzer briefly over its seeds (clang, sanitizers, its own build folder): fuzz/smoke.sh.
bash fuzz/smoke.sh 5
