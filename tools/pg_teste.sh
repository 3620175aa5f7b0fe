#!/usr/bin/env bash
# A throw-away PostgreSQL 15 for the tests: a cluster in a temporary folder, listening only on a
# Unix socket in that folder (no TCP port), run as the "postgres" system user when called as root
# (initdb refuses root). Prints the libpq connection string of its test database.
#   bash tools/pg_teste.sh inicia PASTA   creates and starts the cluster in PASTA
#   bash tools/pg_teste.sh para PASTA     stops it (and removes PASTA)
set -euo pipefail
acao="${1:?inicia|para}"
pasta="${2:?pasta}"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL não instalado (bash tools/dependencias.sh)" >&2; exit 3; }
como=()
if [ "$(id -u)" -eq 0 ]; then como=(runuser -u postgres --); fi
case "$acao" in
  inicia)
    mkdir -p "$pasta"
    [ "$(id -u)" -eq 0 ] && chown postgres "$pasta"
    "${como[@]}" "$bin/initdb" -D "$pasta/dados" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
    "${como[@]}" "$bin/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -w -t 60 \
      -o "-c listen_addresses='' -k $pasta -c fsync=off -c max_connections=200" start >/dev/null
    "${como[@]}" "$bin/psql" -h "$pasta" -U postgres -d postgres -qAt -c "CREATE DATABASE lumexo_teste" >/dev/null
    echo "host=$pasta dbname=lumexo_teste user=postgres"
    ;;
  para)
    if [ -d "$pasta/dados" ]; then
      "${como[@]}" "$bin/pg_ctl" -D "$pasta/dados" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$pasta"
    ;;
  *) echo "uso: $0 inicia|para PASTA" >&2; exit 2 ;;
esac
