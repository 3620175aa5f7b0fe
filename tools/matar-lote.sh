#!/usr/bin/env bash
# Kill test of the batch posting: `lumexo lote` over generated invoices on a demonstration ERP is
# killed with SIGKILL at random moments (at least MORTES times), the ERP is checked after every
# kill (no half-posted invoice, stock and account balances moved by exactly the posted invoices,
# no financial row without its invoice, integrity), then a last run posts the rest and the ERP is
# checked again with every invoice posted once.
#   bash tools/matar-lote.sh [MORTES] [NOTAS]
set -euo pipefail
cd "$(dirname "$0")/.."
MORTES="${1:-25}" NOTAS="${2:-200}"
BUILD="${BUILD:-build}"
LUMEXO="$BUILD/app/cli/lumexo"
CONFERIR="$BUILD/tests/posting/posting_conferir"
if [ ! -x "$LUMEXO" ] || [ ! -x "$CONFERIR" ]; then
  cmake --build "$BUILD" -j2 --target lumexo posting_conferir > /dev/null
fi
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT
erp="$trabalho/erp"
"$LUMEXO" erp demo "$erp" --notas "$NOTAS" --itens 8 --produtos 300 --clientes 60 > /dev/null
"$LUMEXO" lote --drive "$erp" --pasta "$erp/NFe" --seco --json "$trabalho/seco.json" > /dev/null 2>&1
"$CONFERIR" "$erp" foto "$trabalho/foto.json"

mortes=0
while [ "$mortes" -lt "$MORTES" ]; do
  restantes=$(find "$erp/NFe" -maxdepth 1 -type f | wc -l)
  if [ "$restantes" -eq 0 ]; then
    echo "todas as notas postadas antes de $MORTES mortes: $mortes mortes"
    break
  fi
  "$LUMEXO" lote --drive "$erp" --pasta "$erp/NFe" > /dev/null 2>&1 &
  pid=$!
  # Somewhere from the start-up to a few postings in.
  sleep "$(( RANDOM % 3 )).$(( RANDOM % 10 ))$(( RANDOM % 10 ))"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  mortes=$((mortes + 1))
  if ! "$CONFERIR" "$erp" confere "$trabalho/foto.json" "$trabalho/seco.json" > "$trabalho/conferencia.txt"; then
    echo "falha depois da morte $mortes ($restantes notas restavam):"
    cat "$trabalho/conferencia.txt"
    exit 1
  fi
  echo "morte $mortes: $restantes notas restavam; conferência ok"
done
# A file whose invoice was committed just before a kill, and not yet moved, is refused as already
# posted (status 1); any other refusal or error fails the test.
status=0
"$LUMEXO" lote --drive "$erp" --pasta "$erp/NFe" > "$trabalho/final.log" 2>&1 || status=$?
if [ "$status" -gt 1 ] || grep -E ': (recusado|erro)' "$trabalho/final.log" | grep -qv 'Nota já existe no sistema'; then
  tail -20 "$trabalho/final.log"
  exit 1
fi
"$CONFERIR" "$erp" confere "$trabalho/foto.json" "$trabalho/seco.json" --todas
