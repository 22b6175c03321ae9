#!/usr/bin/env bash
# Fingerprints of every result file of the default study and of each scenario
# under tests/data: sha256 of ddye.xlt, panlog.xlt and of albor-sal2.xlt
# without its first (date) column, the summary printed, the error output and
# the exit status. Any change of the engine that must leave the results alone
# is checked by comparing this output before and after.
#
#   bench/huellas.sh ALBOR_CLI [OUT]      (OUT: file to write, default stdout)
set -euo pipefail
cli=$(realpath "$1")
raiz=$(cd "$(dirname "$0")/.." && pwd)
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

# Runs one study in its own folder and prints its exit status and the
# fingerprints of what it left: each result file ("ausente" when the run
# wrote none, as a refused scenario does), the summary printed without the
# line naming the (temporary) results folder, and the error output.
correr() {
  local nombre=$1 carpeta="$trabajo/$1"
  shift
  local estado=0
  (cd "$carpeta" && "$cli" ejecutar "$@" > salida.txt 2> errores.txt) || estado=$?
  printf '%s estado %s\n' "$nombre" "$estado"
  for f in ddye.xlt panlog.xlt; do
    if [[ -f "$carpeta/$f" ]]; then
      printf '%s %s %s\n' "$nombre" "$f" "$(sha256sum < "$carpeta/$f" | cut -d' ' -f1)"
    else
      printf '%s %s ausente\n' "$nombre" "$f"
    fi
  done
  if [[ -f "$carpeta/albor-sal2.xlt" ]]; then
    printf '%s albor-sal2.xlt-sin-fecha %s\n' "$nombre" \
      "$(cut -f2- "$carpeta/albor-sal2.xlt" | sha256sum | cut -d' ' -f1)"
  else
    printf '%s albor-sal2.xlt ausente\n' "$nombre"
  fi
  printf '%s salida %s\n' "$nombre" \
    "$(grep -v '^Archivos de resultados en:' "$carpeta/salida.txt" | sha256sum | cut -d' ' -f1)"
  printf '%s errores %s\n' "$nombre" "$(sha256sum < "$carpeta/errores.txt" | cut -d' ' -f1)"
}

{
  mkdir "$trabajo/omision"
  correr omision
  for esc in "$raiz"/tests/data/*.esc; do
    nombre=$(basename "$esc" .esc)
    mkdir "$trabajo/$nombre"
    cp "$esc" "$trabajo/$nombre/"
    correr "$nombre" "$nombre.esc"
  done
} > "${2:-/dev/stdout}"
