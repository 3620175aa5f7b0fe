#!/usr/bin/env bash
# Installs the dependencies, builds and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependencias.sh
bash tools/compilar.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/app/desktop/LumexoVenda "$@"
fi
exec build/app/desktop/LumexoVenda "$@"
