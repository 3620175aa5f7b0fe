#!/usr/bin/env bash
# Installs the dependencies, builds and runs the whole test suite. The ERP-layer, model, staging and
# posting suites also run on a throw-away PostgreSQL server (a temporary folder, Unix socket only), stopped at the
# end even when tests fail.
# Extra arguments go to ctest (e.g. -j4 --repeat until-fail:3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependencias.sh
bash tools/compilar.sh
export QT_QPA_PLATFORM=offscreen
pg="$(mktemp -d /tmp/lumexo_pg.XXXXXX)"
trap 'bash tools/pg_teste.sh para "$pg"' EXIT
LUMEXO_TESTE_PG="$(bash tools/pg_teste.sh inicia "$pg")"
export LUMEXO_TESTE_PG
# The empty ERP every PostgreSQL test copies (CREATE DATABASE … TEMPLATE lumexo_modelo).
psql_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)/psql"
"$psql_bin" -h "$pg" -U postgres -d lumexo_teste -qAt -c "CREATE DATABASE lumexo_modelo" >/dev/null
build/app/cli/lumexo erp criar --conexao "${LUMEXO_TESTE_PG/dbname=lumexo_teste/dbname=lumexo_modelo}" >/dev/null
# Every test registered with its family's whole environment, the server's family on the server.
registro="$pg/registro.json"
ctest --test-dir build --show-only=json-v1 >"$registro"
cmake -DJSON="$registro" -P tools/confere_ambiente_testes.cmake
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 "$@"
