#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz and runs one of them.
# Use: tools/fuzz/executar.sh [fuzz_loader|fuzz_txt|fuzz_paradox] [SECONDS] [libFuzzer options...]
#      (defaults: fuzz_loader, 60; e.g. -max_len=4096 for many small inputs per second)
# The public NF-e files (and the tests' tax-reform invoices) seed the corpus; new inputs go to build-fuzz/corpus-NAME, crashes to
# build-fuzz/artefatos-NAME/.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
nome="${1:-fuzz_loader}"
segundos="${2:-60}"
shift $(( $# >= 2 ? 2 : $# ))
build="$raiz/build-fuzz"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMEXO_FUZZ=ON -DLUMEXO_TESTS=OFF -DLUMEXO_BENCH=OFF >/dev/null
cmake --build "$build" --target "$nome" -j2
corpus="$build/corpus-$nome"
artefatos="$build/artefatos-$nome/"
mkdir -p "$corpus" "$artefatos"
sementes="$raiz/../shared/fixtures/nfe-public"
extra=()
if [ "$nome" = fuzz_paradox ]; then
  # Small legacy tables (with a memo file) written by the tests' layout, as seeds.
  extra+=("$raiz/tools/fuzz/sementes-paradox")
else
  [ -d "$sementes" ] && extra+=("$sementes/xml" "$sementes/txt")
  # Small invoices with every group of the 2026 tax reform.
  [ -d "$raiz/tests/nfe/data/reforma" ] && extra+=("$raiz/tests/nfe/data/reforma")
fi
exec "$build/tools/fuzz/$nome" -max_total_time="$segundos" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$artefatos" "$@" "$corpus" "${extra[@]}"
