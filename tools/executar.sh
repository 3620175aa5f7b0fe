#!/usr/bin/env bash
# Installs the dependencies, builds and runs the main job: the desktop program on the embedded
# ERP of drive V (created empty on first use). Without a display it runs under xvfb-run and ends
# as soon as its start-up (the first activation) is done.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependencias.sh
bash tools/compilar.sh
export LUMEXO_DRIVE_V="${LUMEXO_DRIVE_V:-$HOME/.lumexo/drives/V}"
if [ ! -f "$LUMEXO_DRIVE_V/dados_erp.db" ]; then
  build/app/cli/lumexo erp criar "$LUMEXO_DRIVE_V" >/dev/null
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  LUMEXO_SAIR_APOS_ATIVAR=1 xvfb-run -a build/app/desktop/LumexoVenda V "$@"
  echo "LumexoVenda iniciou e carregou os dados do ERP em $LUMEXO_DRIVE_V (sem tela: encerrado após a ativação)."
  exit 0
fi
exec build/app/desktop/LumexoVenda V "$@"
