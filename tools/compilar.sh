#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info). Extra arguments go to CMake's
# configure step; LUMEXO_ALVOS limits the build to the named targets.
set -euo pipefail
cd "$(dirname "$0")/.."
lancador=()
if command -v ccache >/dev/null 2>&1; then
  lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lancador[@]}" "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build build -j"$(nproc)" ${LUMEXO_ALVOS:+--target $LUMEXO_ALVOS}
