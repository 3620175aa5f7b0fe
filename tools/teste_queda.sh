#!/usr/bin/env bash
# Kills a station posting into the embedded ERP many times (SIGKILL at random moments of
# posting-shaped transactions over five modules) and checks after each kill that every invoice
# is whole or absent and that the data file passes its integrity check, also when the folder
# is reached under another path. Usage: bash tools/teste_queda.sh [KILLS] (default 25).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMEXO_ALVOS="tests_erpdb" bash tools/compilar.sh
LUMEXO_QUEDAS="${1:-25}" QT_QPA_PLATFORM=offscreen \
  build/tests/erpdb/tests_erpdb --gtest_filter='Queda.*'
