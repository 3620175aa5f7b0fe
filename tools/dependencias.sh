#!/usr/bin/env bash
# Installs what the build, the tests and the program need on a Debian 12 machine.
set -euo pipefail
pacotes=(cmake ninja-build g++ pkg-config
         qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
         libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev sqlite3 postgresql
         xvfb xauth fonts-dejavu-core qt6-translations-l10n
         pxlib-dev libpq-dev)
# The reading benchmark compares the NF-e reader with pugixml on the same bytes; the batch benchmark
# takes CPU time and peak memory from /usr/bin/time.
pacotes+=(libpugixml-dev time)
# A desktop's usual font set, whose stand-ins for missing families the window's font choice must survive.
pacotes+=(fonts-urw-base35)
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if ((${#faltam[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${faltam[@]}"
fi
# DANFE: bar codes (zint); its tests read the PDFs back (poppler, zbar) and the Debian package finds
# its library dependencies (dpkg-shlibdeps). Without recommended packages: zbar's image library
# recommends ghostscript, which brings a "monospace" font that Qt does not take as fixed pitch.
danfe=(libzint-dev poppler-utils zbar-tools dpkg-dev)
faltam=()
for p in "${danfe[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if ((${#faltam[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltam[@]}"
fi
