#!/usr/bin/env bash
# Installs the dependencies, builds the two programs and runs the main job: the batch import of the
# demonstration NF-e folder into the demonstration ERP, both made anew on every run (so every run
# shows the same), printing what became of each file and what the import wrote (rows per table,
# stock moved, cash and receivables booked); then the desktop program on that ERP (under xvfb-run
# when there is no display, ending as soon as its start-up is done).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependencias.sh

# Only what the main job runs is built; the build speaks only when it fails.
mkdir -p build
registro=build/compilacao.log
if ! LUMEXO_ALVOS="lumexo LumexoVenda" bash tools/compilar.sh >"$registro" 2>&1; then
  tail -n 40 "$registro" >&2
  echo "A compilação falhou (registro completo em $registro)." >&2
  exit 1
fi
lumexo=build/app/cli/lumexo

demo="${LUMEXO_DEMO:-$HOME/.lumexo/demo}"
mkdir -p "$(dirname "$demo")"
# Only a folder that the demonstration made (or an empty one) is made anew.
if [ -d "$demo" ] && [ -n "$(ls -A "$demo")" ] && [ ! -d "$demo/NFe" ]; then
  echo "A pasta $demo existe e não é um ERP de demonstração; escolha outra em LUMEXO_DEMO." >&2
  exit 2
fi
rm -rf "$demo"
"$lumexo" erp demo "$demo" >/dev/null 2>"$demo.erro" || true
if [ -d "$demo/NFe" ]; then
  export LUMEXO_DRIVE_V="${LUMEXO_DRIVE_V:-$demo}"
  ini=()
  [ -f "$demo/TarvoLumexoVenda.ini" ] && ini=(--ini "$demo/TarvoLumexoVenda.ini")
  echo "Importação das notas de $demo/NFe no ERP de demonstração:"
  status=0
  "$lumexo" lote --drive "$demo" "${ini[@]}" --pasta "$demo/NFe" --resumo --json "$demo/relatorio.json" \
    >"$demo/lote.log" || status=$?
  # 1 means that some file was refused (the demonstration folder has some that must be).
  if [ "$status" -gt 1 ]; then
    echo "O lote não pôde ser executado (status $status); registro em $demo/lote.log." >&2
    exit "$status"
  fi
  echo "Relatório em $demo/relatorio.json; linhas do log em $demo/lote.log; notas importadas em $demo/NFe/Importado."
  # The window reads its configuration beside the program: without one of its own, it gets the
  # demonstration's (the NF-e folder and the defaults of the demonstration registers).
  [ -f build/app/desktop/TarvoLumexoVenda.ini ] || cp "$demo/TarvoLumexoVenda.ini" build/app/desktop/
else
  [ -s "$demo.erro" ] && cat "$demo.erro" >&2
  echo "ERP de demonstração indisponível: a janela abre num ERP vazio." >&2
  export LUMEXO_DRIVE_V="${LUMEXO_DRIVE_V:-$HOME/.lumexo/drives/V}"
  # Creating an ERP that exists only completes what it lacks.
  "$lumexo" erp criar "$LUMEXO_DRIVE_V" >/dev/null
fi
rm -f "$demo.erro"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  LUMEXO_SAIR_APOS_ATIVAR=1 xvfb-run -a build/app/desktop/LumexoVenda V "$@"
  echo "LumexoVenda iniciou e carregou os dados do ERP em $LUMEXO_DRIVE_V (sem tela: encerrado após a ativação)."
  exit 0
fi
exec build/app/desktop/LumexoVenda V "$@"
