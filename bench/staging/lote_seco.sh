#!/usr/bin/env bash
# Reading and staging speed of a batch: `lumexo lote --seco` over generated invoices on the
# demonstration ERP, whole process, rate by CPU time (user + system: the machine may be shared, and
# a loaded machine stretches the wall clock, not the CPU) and peak resident memory. Goals: at least
# 1,000 invoices/s; the peak does not grow with the number of invoices (run with 1000 and 10000).
#   bash bench/staging/lote_seco.sh [NOTAS] [ITENS] [PRODUTOS] [CLIENTES]
# Prints one result line (the last line), for bench/desempenho.sh. BUILD=... picks the build folder;
# RELATORIO=1 also writes the --json report (every staged row of every file), as bench_staging does.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${BUILD:-build}"
NOTAS="${1:-1000}" ITENS="${2:-20}" PRODUTOS="${3:-20000}" CLIENTES="${4:-20000}"
LUMEXO="$BUILD/app/cli/lumexo"
[ -x "$LUMEXO" ] || { echo "lote --seco: $LUMEXO não encontrado (compile antes)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "lote --seco: falta /usr/bin/time (pacote time)" >&2; exit 2; }
RELATORIO="${RELATORIO:-0}"
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT

json=()
[ "$RELATORIO" = 1 ] && json=(--json "$trabalho/lote.json")
"$LUMEXO" erp demo "$trabalho/erp" --notas "$NOTAS" --itens "$ITENS" --produtos "$PRODUTOS" --clientes "$CLIENTES" > /dev/null
/usr/bin/time -f '%U %S %e %M' -o "$trabalho/tempo" \
  "$LUMEXO" lote --drive "$trabalho/erp" --ini "$trabalho/erp/TarvoLumexoVenda.ini" --pasta "$trabalho/erp/NFe" --seco \
  "${json[@]}" > /dev/null 2> "$trabalho/erros.txt" || {
  tail -5 "$trabalho/erros.txt" >&2
  exit 1
}
preparados=$(grep -c ': preparado (' "$trabalho/erros.txt" || true)
[ "$preparados" -eq "$NOTAS" ] || { echo "lote --seco: $preparados de $NOTAS notas preparadas" >&2; tail -5 "$trabalho/erros.txt" >&2; exit 1; }
read -r usuario sistema parede picoKb < "$trabalho/tempo"
awk -v r="$([ "$RELATORIO" = 1 ] && echo ' com --json')" -v n="$NOTAS" -v i="$ITENS" -v p="$PRODUTOS" -v c="$CLIENTES" -v u="$usuario" -v s="$sistema" -v w="$parede" -v m="$picoKb" \
  'BEGIN { cpu = u + s; printf "lote --seco%s: %d notas de %d itens (%d produtos, %d clientes): %.0f notas/s de CPU (%.2f s CPU, %.2f s relógio), pico de memória %.1f MB\n", r, n, i, p, c, n / cpu, cpu, w, m / 1024 }'
