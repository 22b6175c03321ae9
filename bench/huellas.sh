#!/usr/bin/env bash
# Fingerprints of every result file of the default study and of each scenario
# under tests/data: sha256 of ddye.xlt, panlog.xlt and of albor-sal2.xlt
# without its first (date) column. Any change of the engine that must leave
# the results alone is checked by comparing this output before and after.
#
#   bench/huellas.sh ALBOR_CLI [OUT]      (OUT: file to write, default stdout)
set -euo pipefail
cli=$(realpath "$1")
raiz=$(cd "$(dirname "$0")/.." && pwd)
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

huellas() {
  local nombre=$1 carpeta=$2
  for f in ddye.xlt panlog.xlt; do
    printf '%s %s %s\n' "$nombre" "$f" "$(sha256sum < "$carpeta/$f" | cut -d' ' -f1)"
  done
  printf '%s albor-sal2.xlt-sin-fecha %s\n' "$nombre" \
    "$(cut -f2- "$carpeta/albor-sal2.xlt" | sha256sum | cut -d' ' -f1)"
}

{
  mkdir "$trabajo/omision"
  (cd "$trabajo/omision" && "$cli" ejecutar > salida.txt 2> /dev/null)
  huellas omision "$trabajo/omision"
  printf 'omision salida %s\n' "$(sha256sum < "$trabajo/omision/salida.txt" | cut -d' ' -f1)"
  for esc in "$raiz"/tests/data/*.esc; do
    nombre=$(basename "$esc" .esc)
    mkdir "$trabajo/$nombre"
    cp "$esc" "$trabajo/$nombre/"
    (cd "$trabajo/$nombre" && "$cli" ejecutar "$nombre.esc" > salida.txt 2> /dev/null)
    huellas "$nombre" "$trabajo/$nombre"
    printf '%s salida %s\n' "$nombre" "$(sha256sum < "$trabajo/$nombre/salida.txt" | cut -d' ' -f1)"
  done
} > "${2:-/dev/stdout}"
