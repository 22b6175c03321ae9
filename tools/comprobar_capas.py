#!/usr/bin/env python3
"""Checks every #include "..." of the engine and the front ends against the
layer order, and that each is spelled the one way: "<module>/<file>".

    comprobar_capas.py [ROOT]

The engine's floors, from the ground up: numeric; kernel and economia (the
money room: plain arithmetic on prices and figures handed to it, which the
scenario's price checks and the study's cost figures both use); stochastic
and scenario; solar; components; study. A file may include its own module and the
floors strictly below it: never a floor above, never a neighbour on its own
floor. Above the engine, each front end names what it may use. Prints one
line per fault and exits 1 when there is any.
"""
import pathlib
import re
import sys

PISOS_DEL_MOTOR = [["numeric"], ["kernel", "economia"], ["stochastic", "scenario"], ["solar"],
                   ["components"], ["study"]]
MOTOR = [m for piso in PISOS_DEL_MOTOR for m in piso]

# module -> (folder under the root, modules it may include besides itself)
MODULOS = {m: (f"engine/{m}", [n for piso in PISOS_DEL_MOTOR[:i] for n in piso])
           for i, piso in enumerate(PISOS_DEL_MOTOR) for m in piso}
MODULOS.update({
    "spreadsheet": ("spreadsheet", MOTOR),
    # The result captions shared by the command line and the window.
    "presentacion": ("presentacion", MOTOR),
    "cli": ("cli", MOTOR + ["presentacion"]),
    "ui/logica": ("ui/logica", MOTOR),
    "ui/web": ("ui/web", MOTOR + ["ui/logica"]),
    "ui": ("ui", MOTOR + ["presentacion", "spreadsheet", "ui/logica", "ui/web"]),
})

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EXTENSIONES = {".h", ".cpp", ".inc"}


def modulo_de_carpeta(relativa):
    """The module whose folder holds a file (the longest folder that matches)."""
    mejor = None
    for nombre, (carpeta, _) in MODULOS.items():
        if relativa.is_relative_to(carpeta) and (mejor is None or len(carpeta) > len(MODULOS[mejor][0])):
            mejor = nombre
    return mejor


def modulo_incluido(raiz, texto):
    """The module an include names, when it is spelled "<module>/<file>" and
    that file exists; None otherwise. Module names are tried longest first,
    so "ui/web/x.h" is ui/web's."""
    for nombre in sorted(MODULOS, key=len, reverse=True):
        if texto.startswith(nombre + "/"):
            carpeta = MODULOS[nombre][0]
            resto = texto[len(nombre) + 1:]
            if (raiz / carpeta / resto).is_file() and ".." not in pathlib.PurePosixPath(resto).parts:
                return nombre
            return None
    return None


def faltas(raiz):
    for carpeta in ["engine", "presentacion", "cli", "spreadsheet", "ui"]:
        for archivo in sorted((raiz / carpeta).rglob("*")):
            if archivo.suffix not in EXTENSIONES or not archivo.is_file():
                continue
            relativa = archivo.relative_to(raiz)
            propio = modulo_de_carpeta(relativa)
            if propio is None:
                yield f"{relativa}: fuera de toda capa"
                continue
            permitidos = set(MODULOS[propio][1]) | {propio}
            lineas = archivo.read_text(encoding="utf-8").splitlines()
            for numero, linea in enumerate(lineas, start=1):
                encontrado = INCLUDE.match(linea)
                if not encontrado:
                    continue
                texto = encontrado.group(1)
                incluido = modulo_incluido(raiz, texto)
                if incluido is None:
                    yield (f"{relativa}:{numero}: \"{texto}\" no se escribe como "
                           f"\"<módulo>/<archivo>\" de un archivo existente")
                elif incluido not in permitidos:
                    yield f"{relativa}:{numero}: {propio} no puede incluir \"{texto}\" ({incluido})"


def main():
    raiz = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    encontradas = list(faltas(raiz))
    for falta in encontradas:
        print(falta)
    return 1 if encontradas else 0


if __name__ == "__main__":
    sys.exit(main())
