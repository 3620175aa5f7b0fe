#!/usr/bin/env bash
# Makes the Debian package from the programs of a build folder, unpacks it into a folder of its own
# (as dpkg would install it, without touching the machine) and runs the installed programs: the
# help, the demonstration ERP, the batch over its invoices and a DANFE.
# Usage: testa_pacote.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FALHA: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/pacote" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; falha "cpack -G DEB"; }
deb="$(ls "$tmp"/pacote/*.deb)"
echo "pacote: $(basename "$deb") ($(du -h "$deb" | cut -f1))"
raiz="$tmp/raiz"
dpkg -x "$deb" "$raiz"
for f in usr/bin/lumexo usr/bin/LumexoVenda usr/share/applications/lumexovenda.desktop \
         usr/share/icons/hicolor/scalable/apps/lumexovenda.svg; do
  [ -f "$raiz/$f" ] || falha "o pacote não instala /$f"
done
[ -x "$raiz/usr/bin/lumexo" ] && [ -x "$raiz/usr/bin/LumexoVenda" ] || falha "programas sem permissão de execução"
grep -q '^Exec=LumexoVenda' "$raiz/usr/share/applications/lumexovenda.desktop" || falha "entrada .desktop sem Exec"

# Every package the programs need at run time is declared: those loaded or read without being linked,
# and, for each library the programs link directly, the package that holds it.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
declarado() { tr ',|' '\n\n' <<<"$depends" | awk '{print $1}' | grep -Fxq "$1"; }
for p in libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n fonts-dejavu-core; do
  declarado "$p" || falha "dependência não declarada: $p"
done
for exe in lumexo LumexoVenda; do
  if ldd "$raiz/usr/bin/$exe" | grep -q 'not found'; then
    ldd "$raiz/usr/bin/$exe" | grep 'not found' >&2
    falha "$exe: biblioteca ausente"
  fi
  for so in $(objdump -p "$raiz/usr/bin/$exe" | awk '/NEEDED/ {print $2}'); do
    # The dynamic loader is listed by its path alone ("/lib64/ld-linux-x86-64.so.2 (0x…)").
    caminho="$(ldd "$raiz/usr/bin/$exe" | awk -v so="$so" '$1 == so {print $3} $2 ~ /^\(/ && $1 ~ ("/" so "$") {print $1}')"
    # Debian 12 lists some libraries under /lib, some under /usr/lib: ask for both names.
    pacote="$( { dpkg -S "$caminho" || dpkg -S "$(readlink -f "$caminho")" || true; } 2>/dev/null | head -1 | cut -d: -f1)"
    [ -n "$pacote" ] || falha "$exe: $so ($caminho) não vem de um pacote Debian"
    declarado "$pacote" || falha "$exe liga $so, do pacote $pacote, que o pacote não declara"
  done
done

# The installed programs run from the unpacked files.
lumexo="$raiz/usr/bin/lumexo"
"$lumexo" --help >"$tmp/ajuda.txt" || falha "lumexo --help"
grep -q 'danfe' "$tmp/ajuda.txt" || falha "a ajuda não cita o comando danfe"
demo="$tmp/demo"
"$lumexo" erp demo "$demo" >"$tmp/demo.log" 2>&1 || { cat "$tmp/demo.log" >&2; falha "lumexo erp demo"; }
status=0
"$lumexo" lote --drive "$demo" --ini "$demo/TarvoLumexoVenda.ini" --pasta "$demo/NFe" --json "$tmp/relatorio.json" \
  >"$tmp/lote.log" 2>&1 || status=$?
# 1: some file refused, as the demonstration has files that must be.
[ "$status" -le 1 ] || { tail -20 "$tmp/lote.log" >&2; falha "lumexo lote terminou com $status"; }
importadas="$(find "$demo/NFe/Importado" -type f 2>/dev/null | wc -l)"
[ "$importadas" -gt 0 ] || falha "o lote não importou nenhuma nota"
echo "lote: $importadas arquivos importados (status $status)"
amostra="$(find "$demo/NFe" -name '*procNFe.xml' | head -1)"
"$lumexo" danfe "$amostra" -o "$tmp/danfe.pdf" >/dev/null || falha "lumexo danfe"
[ "$(head -c 4 "$tmp/danfe.pdf")" = "%PDF" ] || falha "lumexo danfe não gravou um PDF"
echo "OK"
