#!/usr/bin/env bash
# Builds the Debian package build-package/kvrolvenda_4.0.0_amd64.deb in its own build tree
# (build-package/, without tests and benchmarks; the compiler cache shares the objects of build/).
# Usage: scripts/package.sh        then: sudo apt-get install ./build-package/kvrolvenda_4.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF >/dev/null
cmake --build build-package --parallel >&2
(cd build-package && cpack -G DEB >&2)
deb=build-package/kvrolvenda_$(sed -n 's/^project(KVRolvenda VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)_$(dpkg --print-architecture).deb
test -f "$deb"
echo "$deb"
