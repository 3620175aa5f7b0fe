#!/usr/bin/env bash
# Batch posting speed: `lumexo lote` over generated invoices on the demonstration ERP, whole process,
# beside the floor of the same rows in the same round: the rows the batch wrote, replayed with plain
# prepared statements, WAL and synchronous=FULL, K invoices per transaction (PISO, a script taking
# COPY BEFORE AFTER K...; bench_commits_postagem when none is given). Prints the rate, the ratio to
# the floor, CPU ms and statements per invoice (an LD_PRELOAD counter around sqlite3_step), peak RSS
# and where the posting's time goes (LUMEXO_PERFIL=1).
#   bash bench/posting/lote_bench.sh [NOTAS] [ITENS] [PRODUTOS] [CLIENTES]
# Environment: BUILD (build/), GRUPO (invoices per transaction, passed as --grupo when > 1),
# SECO=1 also times `lote --seco` on a copy, PG="host=… dbname=…" (an empty ERP made by `lumexo erp
# criar --conexao`) gets a copy of the same ERP and posts the same batch, beside the embedded one;
# where that server preloads pg_stat_statements, its statements per invoice are printed too.
# Needs a build with -DLUMEXO_BENCH=ON.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz="$PWD"
BUILD="$(cd "${BUILD:-build}" && pwd)"
NOTAS="${1:-1000}" ITENS="${2:-20}" PRODUTOS="${3:-20000}" CLIENTES="${4:-20000}"
GRUPO="${GRUPO:-1}"
PISO="${PISO:-/work/shared/reviews/desempenho/piso_postagem.py}"
LUMEXO="$BUILD/app/cli/lumexo"
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT

cc -shared -fPIC -O2 -o "$trabalho/conta_passos.so" bench/posting/conta_passos.c -ldl

echo "ERP de demonstração: $PRODUTOS produtos, $CLIENTES clientes, $NOTAS notas de $ITENS itens"
"$LUMEXO" erp demo "$trabalho/erp" --notas "$NOTAS" --itens "$ITENS" --produtos "$PRODUTOS" --clientes "$CLIENTES" > /dev/null
# The month folders of the archive exist beforehand: their one-off pause stays out of the timing.
grep -rhoE '<dhEmi>[0-9]{4}-[0-9]{2}' "$trabalho/erp/NFe" 2>/dev/null | sort -u | sed -E 's/<dhEmi>([0-9]{4})-([0-9]{2})/\1.\2/' |
  while read -r mes; do mkdir -p "$trabalho/erp/NFe/Importado/$mes"; done
cp -a "$trabalho/erp" "$trabalho/antes"
sync

# Runs lumexo with the statement counter and /usr/bin/time; sets seg, cpu_ms, rss_kb.
mede() {
  local saida="$1"; shift
  rm -f "$trabalho/passos.txt"
  CONTA_PASSOS_SAIDA="$trabalho/passos.txt" LD_PRELOAD="$trabalho/conta_passos.so" \
    /usr/bin/time -o "$trabalho/tempo.txt" -f '%e %U %S %M' "$@" > "$saida" 2> "$trabalho/perfil.txt" \
    || { tail -20 "$saida" "$trabalho/perfil.txt"; exit 1; }
  read -r seg usr sys rss_kb < "$trabalho/tempo.txt"
  cpu_ms=$(awk -v u="$usr" -v s="$sys" 'BEGIN { print (u + s) * 1000 }')
}

grupo_arg=()
[ "$GRUPO" -gt 1 ] && grupo_arg=(--grupo "$GRUPO")
mede "$trabalho/lote.log" env LUMEXO_PERFIL=1 "$LUMEXO" lote --drive "$trabalho/erp" --ini "$trabalho/erp/TarvoLumexoVenda.ini" --pasta "$trabalho/erp/NFe" \
  --json "$trabalho/lote.json" "${grupo_arg[@]}"
taxa=$(awk -v n="$NOTAS" -v s="$seg" 'BEGIN { printf "%.1f", n / s }')
printf 'lumexo lote (grupo %d): %d notas em %.2f s = %s notas/s; CPU %.2f ms/nota; pico de memória %.1f MB\n' \
  "$GRUPO" "$NOTAS" "$seg" "$taxa" "$(awk -v c="$cpu_ms" -v n="$NOTAS" 'BEGIN { print c / n }')" \
  "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')"
echo "Comandos SQL por nota (sqlite3_step, por arquivo e tipo):"
sort -k3 -nr "$trabalho/passos.txt" | awk -v n="$NOTAS" '{ t += $3; printf "  %-22s %-10s %8.1f\n", $1, $2, $3 / n } END { printf "  %-33s %8.1f\n", "total", t / n }'
echo "Onde vai o tempo da postagem:"
grep -v ': importado (' "$trabalho/perfil.txt" | sed 's/^/  /' || true

if [ -f "$PISO" ]; then
  ks=1; [ "$GRUPO" -gt 1 ] && ks="1 $GRUPO"
  # shellcheck disable=SC2086
  python3 "$PISO" "$trabalho/piso.db" "$trabalho/antes/dados_erp.db" "$trabalho/erp/dados_erp.db" $ks | tee "$trabalho/piso.txt"
  piso=$(sed -E 's/^floor K= *([0-9]+):.* = ([0-9.]+) invoices\/s.*/\1 \2/' "$trabalho/piso.txt" | awk -v k="$GRUPO" '$1 == k { print $2 }')
  awk -v t="$taxa" -v p="$piso" -v k="$GRUPO" 'BEGIN { printf "razão lote/piso (K=%d): %.2f\n", k, t / p }'
else
  "$BUILD/bench/posting/bench_commits_postagem" "$trabalho/antes" "$trabalho/erp"
fi

if [ "${SECO:-0}" = 1 ]; then
  cp -a "$trabalho/antes" "$trabalho/seco"
  mede "$trabalho/seco.log" "$LUMEXO" lote --seco --drive "$trabalho/seco" --ini "$trabalho/seco/TarvoLumexoVenda.ini" --pasta "$trabalho/seco/NFe"
  printf 'lumexo lote --seco: %.1f notas/s; CPU %.2f ms/nota; pico de memória %.1f MB\n' \
    "$(awk -v n="$NOTAS" -v s="$seg" 'BEGIN { print n / s }')" "$(awk -v c="$cpu_ms" -v n="$NOTAS" 'BEGIN { print c / n }')" \
    "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')"
fi

if [ -n "${PG:-}" ]; then
  mkdir -p "$trabalho/pg"
  cp -a "$trabalho/antes/NFe" "$trabalho/pg/NFe"
  "$LUMEXO" erp copiar "$trabalho/antes" "$PG" > /dev/null # the same ERP as the embedded batch's
  # Statements per invoice on the server's side, where the server loads pg_stat_statements.
  estatisticas=0
  if command -v psql > /dev/null && [ "$(psql "$PG" -qAt -c 'SHOW shared_preload_libraries' 2>/dev/null)" = pg_stat_statements ] &&
    psql "$PG" -qAt -c 'CREATE EXTENSION IF NOT EXISTS pg_stat_statements' -c 'SELECT pg_stat_statements_reset()' > /dev/null 2>&1; then
    estatisticas=1
  fi
  mede "$trabalho/pg.log" "$LUMEXO" lote --conexao "$PG" --ini "$trabalho/antes/TarvoLumexoVenda.ini" --pasta "$trabalho/pg/NFe" "${grupo_arg[@]}"
  taxa_pg=$(awk -v n="$NOTAS" -v s="$seg" 'BEGIN { printf "%.1f", n / s }')
  printf 'lumexo lote --conexao (PostgreSQL): %s notas/s; CPU %.2f ms/nota (cliente); razão PostgreSQL/embutido: %.2f\n' \
    "$taxa_pg" "$(awk -v c="$cpu_ms" -v n="$NOTAS" 'BEGIN { print c / n }')" "$(awk -v a="$taxa_pg" -v b="$taxa" 'BEGIN { print a / b }')"
  if [ "$estatisticas" = 1 ]; then
    echo "Comandos SQL por nota no servidor (pg_stat_statements, por tipo):"
    psql "$PG" -qAt -F ' ' -c "SELECT upper(split_part(regexp_replace(ltrim(query), '^PREPARE \\S+ AS ', '', 'i'), ' ', 1)) AS tipo, sum(calls) FROM pg_stat_statements
      WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database()) AND query NOT LIKE '%pg_stat_statements%'
      GROUP BY 1 ORDER BY 2 DESC" | awk -v n="$NOTAS" '{ t += $2; printf "  %-22s %8.1f\n", $1, $2 / n } END { printf "  %-22s %8.1f\n", "total", t / n }'
  fi
fi
