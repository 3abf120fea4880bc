#!/usr/bin/env bash
# Builds every target (program, command-line tool, tests, benchmarks) with the default compiler in
# build/, as RelWithDebInfo with warnings as errors. scripts/run.sh starts the program from there;
# CI runs this too, so a warning of either compiler (this one here, clang in scripts/test.sh) fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
