#!/usr/bin/env bash
# Batch posting speed: `lumexo lote` over generated invoices on the demonstration ERP, whole process,
# against the bare commits of the same rows (bench_commits_postagem), and where the time goes per
# invoice (LUMEXO_PERFIL=1 makes lote print the posting phases).
#   bash bench/posting/lote_bench.sh [NOTAS] [ITENS] [PRODUTOS] [CLIENTES]
# Needs a build with -DLUMEXO_BENCH=ON (build/ by default, or BUILD=...).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${BUILD:-build}"
NOTAS="${1:-1000}" ITENS="${2:-20}" PRODUTOS="${3:-20000}" CLIENTES="${4:-20000}"
LUMEXO="$BUILD/app/cli/lumexo"
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT

echo "ERP de demonstração: $PRODUTOS produtos, $CLIENTES clientes, $NOTAS notas de $ITENS itens"
"$LUMEXO" erp demo "$trabalho/erp" --notas "$NOTAS" --itens "$ITENS" --produtos "$PRODUTOS" --clientes "$CLIENTES" > /dev/null
cp -a "$trabalho/erp" "$trabalho/antes"

inicio=$(date +%s.%N)
LUMEXO_PERFIL=1 "$LUMEXO" lote --drive "$trabalho/erp" --pasta "$trabalho/erp/NFe" --json "$trabalho/lote.json" \
  > "$trabalho/lote.log" 2> "$trabalho/perfil.txt" || { tail -20 "$trabalho/lote.log"; exit 1; }
fim=$(date +%s.%N)
awk -v n="$NOTAS" -v a="$inicio" -v b="$fim" \
  'BEGIN { s = b - a; printf "lumexo lote: %d notas em %.2f s = %.1f notas/s (processo inteiro, preparação incluída)\n", n, s, n / s }'
echo "Onde vai o tempo da postagem:"
grep -v ': importado (' "$trabalho/perfil.txt" | sed 's/^/  /'
"$BUILD/bench/posting/bench_commits_postagem" "$trabalho/antes" "$trabalho/erp"
