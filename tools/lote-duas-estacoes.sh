#!/usr/bin/env bash
# Several `lumexo lote` stations at once on one embedded demonstration ERP, repeated, each run
# checked: every invoice posted once and whole, stock and account balances moved by exactly the
# posted invoices, no station reporting as imported a file it did not post.
#   bash tools/lote-duas-estacoes.sh [MODO] [VEZES] [ESTACOES] [NOTAS]
# MODO: disjunta - the files split over the stations' folders (no invoice in common; default)
#       copias   - each station on its own full copy of the folder (the same access keys)
#       mesma    - every station on the same folder
#       copia    - one station posts while `lumexo erp copiar` copies the store; the copy must pass
set -euo pipefail
cd "$(dirname "$0")/.."
MODO="${1:-disjunta}" VEZES="${2:-10}" N="${3:-2}" NOTAS="${4:-200}"
BUILD="${BUILD:-build}"
LUMEXO="$BUILD/app/cli/lumexo"
CONFERIR="$BUILD/tests/posting/posting_conferir"
if [ ! -x "$LUMEXO" ] || [ ! -x "$CONFERIR" ]; then
  cmake --build "$BUILD" -j2 --target lumexo posting_conferir > /dev/null
fi
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT
modelo="$trabalho/modelo"
"$LUMEXO" erp demo "$modelo" --notas "$NOTAS" --itens 8 --produtos 300 --clientes 60 > /dev/null
"$LUMEXO" lote --drive "$modelo" --pasta "$modelo/NFe" --seco --json "$trabalho/seco.json" > /dev/null 2>&1
"$CONFERIR" "$modelo" foto "$trabalho/foto.json"
falhas=0
for vez in $(seq 1 "$VEZES"); do
  erp="$trabalho/erp$vez"
  rm -rf "$erp"; cp -a "$modelo" "$erp"
  pastas=()
  case "$MODO" in
    mesma) for i in $(seq 1 "$N"); do pastas+=("$erp/NFe"); done ;;
    copias) for i in $(seq 1 "$N"); do cp -a "$erp/NFe" "$erp/NFe$i"; pastas+=("$erp/NFe$i"); done ;;
    disjunta|copia)
      for i in $(seq 1 "$N"); do mkdir -p "$erp/NFe$i"; pastas+=("$erp/NFe$i"); done
      k=0
      for f in "$erp"/NFe/*.xml; do mv "$f" "$erp/NFe$(( k % N + 1 ))/"; k=$((k + 1)); done ;;
    *) echo "modo desconhecido: $MODO" >&2; exit 2 ;;
  esac
  pids=()
  for i in $(seq 1 "$N"); do
    "$LUMEXO" lote --drive "$erp" --pasta "${pastas[$((i-1))]}" > "$trabalho/$vez.$i.out" 2> "$trabalho/$vez.$i.err" &
    pids+=($!)
  done
  copia_rc=0
  if [ "$MODO" = copia ]; then
    sleep 1
    "$LUMEXO" erp copiar "$erp" "$trabalho/copia$vez" > "$trabalho/$vez.copia" 2>&1 || copia_rc=$?
  fi
  for p in "${pids[@]}"; do wait "$p" || true; done
  ok=1
  # A station may refuse an invoice only because another one posted it; errors are failures.
  for i in $(seq 1 "$N"); do
    if grep -E '^  .*: erro' "$trabalho/$vez.$i.err" > /dev/null \
       || grep -E '^  .*: recusado' "$trabalho/$vez.$i.err" | grep -qv 'Nota já existe no sistema'; then
      echo "vez $vez, estação $i:"; grep -E '^  .*: (erro|recusado)' "$trabalho/$vez.$i.err" | head -5; ok=0
    fi
  done
  # Each file imported by exactly one station.
  dobradas=$(cat "$trabalho/$vez".*.err | grep -E '^  .*: importado' | sed 's/: importado.*//' | sort | uniq -d | wc -l)
  importadas=$(cat "$trabalho/$vez".*.err | grep -cE '^  .*: importado' || true)
  if [ "$dobradas" -gt 0 ] || [ "$importadas" -ne "$NOTAS" ]; then
    echo "vez $vez: $importadas arquivos importados para $NOTAS notas, $dobradas importados por duas estações"; ok=0
  fi
  if ! "$CONFERIR" "$erp" confere "$trabalho/foto.json" "$trabalho/seco.json" --todas > "$trabalho/$vez.conf"; then
    echo "vez $vez: conferência do ERP"; head -5 "$trabalho/$vez.conf"; ok=0
  fi
  if [ "$MODO" = copia ]; then
    if [ "$copia_rc" -ne 0 ] || ! "$CONFERIR" "$trabalho/copia$vez" confere "$trabalho/foto.json" "$trabalho/seco.json" > "$trabalho/$vez.cconf"; then
      echo "vez $vez: a cópia feita durante o lote não confere"; cat "$trabalho/$vez.copia" | tail -3; head -5 "$trabalho/$vez.cconf"; ok=0
    fi
  fi
  if [ "$ok" = 1 ]; then echo "vez $vez: ok"; else falhas=$((falhas + 1)); fi
  rm -rf "$erp" "$trabalho/copia$vez"
done
echo "$MODO, $N estações, $VEZES vezes: $falhas com falha"
[ "$falhas" -eq 0 ]
