#!/usr/bin/env bash
# All the speed benchmarks side by side, each beside its yardstick in the same round:
#   - batch posting (one transaction per invoice, and GRUPOS invoices per transaction) against the
#     floor of the same rows, with CPU and statements per invoice and peak RSS, and `lote --seco`;
#   - the same batch on PostgreSQL against the embedded one, when PG="host=… dbname=…" names an
#     empty ERP on a server (made by `lumexo erp criar --conexao`);
#   - linear cost: 1,000 against 10,000 invoices, 20,000 against 200,000 products (LINEAR=1, slow);
#   - the NF-e reader against a DOM parse of the same bytes (bench_nfe_read).
#   bash bench/desempenho.sh [NOTAS] [ITENS] [PRODUTOS] [CLIENTES]
# Needs a build with -DLUMEXO_BENCH=ON (BUILD, build/ by default).
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD="$(cd "${BUILD:-build}" && pwd)"
NOTAS="${1:-1000}" ITENS="${2:-20}" PRODUTOS="${3:-20000}" CLIENTES="${4:-20000}"
GRUPOS="${GRUPOS:-10 50}"

taxa() { grep -oE '= [0-9.]+ notas/s' "$1" | head -1 | grep -oE '[0-9.]+'; }

echo "== Postagem em lote, uma transação por nota"
SECO=1 PG= bash bench/posting/lote_bench.sh "$NOTAS" "$ITENS" "$PRODUTOS" "$CLIENTES"
if "$BUILD/app/cli/lumexo" lote --help 2>&1 | grep -q -- '--grupo'; then
  for g in $GRUPOS; do
    echo; echo "== Postagem em lote, $g notas por transação"
    GRUPO="$g" PG= bash bench/posting/lote_bench.sh "$NOTAS" "$ITENS" "$PRODUTOS" "$CLIENTES" | grep -E 'lumexo lote|total|floor|razão'
  done
fi
if [ -n "${PG:-}" ]; then
  echo; echo "== PostgreSQL ao lado do banco embutido"
  PG="$PG" bash bench/posting/lote_bench.sh "$NOTAS" "$ITENS" "$PRODUTOS" "$CLIENTES" | grep -E 'lumexo lote|total|razão'
fi
if [ "${LINEAR:-0}" = 1 ]; then
  echo; echo "== Custo linear"
  tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
  PG= bash bench/posting/lote_bench.sh 1000 "$ITENS" 20000 20000 > "$tmp/a"
  PG= bash bench/posting/lote_bench.sh 10000 "$ITENS" 20000 20000 > "$tmp/b"
  PG= bash bench/posting/lote_bench.sh 1000 "$ITENS" 200000 20000 > "$tmp/c"
  grep -h 'lumexo lote' "$tmp/a" "$tmp/b" "$tmp/c"
  awk -v a="$(taxa "$tmp/a")" -v b="$(taxa "$tmp/b")" -v c="$(taxa "$tmp/c")" 'BEGIN {
    printf "10.000/1.000 notas: %.2f   200.000/20.000 produtos: %.2f\n", b / a, c / a }'
fi
echo; echo "== Leitor de NF-e"
if [ -x "$BUILD/bench/nfe_read/bench_nfe_read" ]; then
  "$BUILD/bench/nfe_read/bench_nfe_read" --benchmark_format=console 2>/dev/null | grep -vE '^-|^Run|^CPU|^Load|^  L' || true
else
  echo "bench_nfe_read não compilado (instale libpugixml-dev e compile com -DLUMEXO_BENCH=ON)"
fi
