#!/usr/bin/env python3
"""Checks that every error message of the sources is documented in
docs/errores.md.

    comprobar_errores.py [ROOT [DOCUMENTO]]

A message is any string literal of a statement that raises or reports an
error: a throw; a call of ErrorAlbor, of a class derived from it or of a
function that makes or throws one (an "ErrorAlbor NAME(" or a
"[[noreturn]] void NAME(" of the same tree); a few sinks of single folders
or files (SUMIDEROS: what the command line prints, the desktop program's
message boxes, the battery's parameter checks); and every literal of the
files that hold nothing but message texts (SOLO_MENSAJES). A literal made of
parts is checked part by part: it is cut at line breaks and at Qt's "%1"
placeholders, and each part with at least three letters must appear in the
document, blanks compared as one space. So a message built from pieces needs
only its fixed parts written down, with the variable parts as placeholders.

Prints one line per undocumented part and exits 1 when there is any.
"""
import pathlib
import re
import sys

CARPETAS = ["engine", "cli", "spreadsheet", "presentacion", "ui"]
EXTENSIONES = {".h", ".cpp"}

# (folder or file, pattern of a statement whose literals are messages)
SUMIDEROS = [
    ("cli", r"std::cerr"),
    ("cli/argumentos.cpp", r"\bError\s*\(|\berror\s*="),
    ("engine/components/bateria.cpp", r"\bExigir\w*\s*\(|\bTFallaDeParametro\s*\{|\bRechazar\s*\("),
    ("ui", r"\b(Avisar|Preguntar|MostrarError)\s*\("),
]
SOLO_MENSAJES = {"engine/study/validacion.cpp", "engine/numeric/errores.cpp"}

LITERAL = re.compile(r'(?:u8|L|u|U)?R"([^(\s]*)\((.*?)\)\1"|(?:u8|L|u|U)?"((?:[^"\\\n]|\\.)*)"', re.S)
CARACTER = re.compile(r"'(?:[^'\\\n]|\\.)*'")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "?": "?", "0": "\0"}


def sin_comentarios(texto):
    """The source with its comments blanked and its literals kept."""
    patron = re.compile(r"//[^\n]*|/\*.*?\*/|" + LITERAL.pattern + "|" + CARACTER.pattern, re.S)

    def reemplazo(m):
        t = m.group(0)
        if t.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", t)
        return t

    sin_directivas = re.sub(r"(?m)^[ \t]*#[^\n]*", "", texto)
    return patron.sub(reemplazo, sin_directivas)


def literales(sentencia):
    """The decoded string literals of a statement, adjacent ones joined."""
    partes = []
    fin_anterior = None
    for m in LITERAL.finditer(sentencia):
        if m.group(2) is not None:
            valor = m.group(2)
        else:
            valor = re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), e.group(1)), m.group(3))
        if fin_anterior is not None and sentencia[fin_anterior:m.start()].strip() == "":
            partes[-1] += valor
        else:
            partes.append(valor)
        fin_anterior = m.end()
    return partes


def es_bloque(texto, i, profundidad):
    """Whether the brace at i opens a block rather than an initializer. The
    format puts no blank between a type and its initializer ("T{...}")."""
    antes = texto[max(0, i - 200):i].rstrip()
    palabra = re.search(r"(\w+)$", antes)
    if profundidad > 0:
        return antes[-1:] in (")", "]") or (palabra is not None and palabra.group(1) == "mutable")
    pegado = i > 0 and (texto[i - 1].isalnum() or texto[i - 1] in "_>")
    return not (pegado or antes[-1:] in ("=", ",", "(") or (palabra is not None and palabra.group(1) == "return"))


def sentencias(texto):
    """(line, text) of each statement: cut at ";" outside parentheses and at
    the braces of blocks, lambda bodies included; the braces of an
    initializer count as parentheses."""
    inicio, profundidad, linea_inicio, linea = 0, 0, 1, 1
    llaves = []  # per open brace: the depth to restore for a block, None for a list
    i = 0
    while i < len(texto):
        c = texto[i]
        comienza = c == '"' or (c in "uULR" and (i == 0 or not (texto[i - 1].isalnum() or texto[i - 1] == "_")))
        literal = LITERAL.match(texto, i) if comienza else None
        if literal:
            linea += texto.count("\n", i, literal.end())
            i = literal.end()
            continue
        if c == "'":
            cierre = CARACTER.match(texto, i)
            if cierre:
                i = cierre.end()
                continue
        corte = False
        if c == "\n":
            linea += 1
        elif c in "([":
            profundidad += 1
        elif c in ")]":
            profundidad = max(0, profundidad - 1)
        elif c == ";":
            corte = profundidad == 0
        elif c == "{":
            if es_bloque(texto, i, profundidad):
                llaves.append(profundidad)
                profundidad, corte = 0, True
            else:
                llaves.append(None)
                profundidad += 1
        elif c == "}":
            guardada = llaves.pop() if llaves else 0
            if guardada is None:
                profundidad = max(0, profundidad - 1)
            else:
                profundidad, corte = guardada, True
        if corte:
            yield linea_inicio, texto[inicio:i + 1]
            inicio, linea_inicio = i + 1, linea
        i += 1
    yield linea_inicio, texto[inicio:]


def archivos(raiz):
    for carpeta in CARPETAS:
        base = raiz / carpeta
        if base.is_dir():
            for archivo in sorted(base.rglob("*")):
                if archivo.suffix in EXTENSIONES and archivo.is_file():
                    yield archivo.relative_to(raiz).as_posix(), sin_comentarios(
                        archivo.read_text(encoding="utf-8"))


def fabricas(fuentes):
    """ErrorAlbor, its derived classes and the functions that make or throw one."""
    nombres = {"ErrorAlbor"}
    clases = re.compile(r"\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:albor::)?(\w+)")
    funciones = re.compile(r"(?:\bErrorAlbor|\[\[noreturn\]\]\s+void)\s+(\w+)\s*\(")
    cambio = True
    while cambio:
        cambio = False
        for _, texto in fuentes:
            for derivada, base in clases.findall(texto):
                if base in nombres and derivada not in nombres:
                    nombres.add(derivada)
                    cambio = True
    for _, texto in fuentes:
        nombres.update(funciones.findall(texto))
    return nombres


def partes_de(literal):
    for trozo in re.split(r"\n|%\d", literal):
        trozo = " ".join(trozo.split())
        if sum(ch.isalpha() for ch in trozo) >= 3:
            yield trozo


def mensajes(raiz):
    """(file, line, part) of every message part of the tree."""
    fuentes = list(archivos(raiz))
    nombres = sorted(fabricas(fuentes), key=len, reverse=True)
    comun = re.compile(r"\bthrow\b|\b(?:" + "|".join(map(re.escape, nombres)) + r")\s*[({]")
    for relativa, texto in fuentes:
        propios = [p for lugar, p in SUMIDEROS if relativa == lugar or relativa.startswith(lugar + "/")]
        sumidero = re.compile("|".join([comun.pattern] + propios))
        todo = relativa in SOLO_MENSAJES
        for linea, sentencia in sentencias(texto):
            sin_literales = LITERAL.sub('""', sentencia)
            if not todo and not sumidero.search(sin_literales):
                continue
            # The statement's own first line, past the line breaks before it.
            primera = linea + sentencia[:len(sentencia) - len(sentencia.lstrip())].count("\n")
            for literal in literales(sentencia):
                for parte in partes_de(literal):
                    yield relativa, primera, parte


def main():
    raiz = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    documento = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else raiz / "docs" / "errores.md"
    if not documento.is_file():
        print(f"{documento}: no existe")
        return 1
    documentado = " ".join(documento.read_text(encoding="utf-8").split())
    faltas = sorted({(a, l, p) for a, l, p in mensajes(raiz) if p not in documentado})
    for archivo, linea, parte in faltas:
        print(f"{archivo}:{linea}: «{parte}» no está en {documento.name}")
    return 1 if faltas else 0


if __name__ == "__main__":
    sys.exit(main())
