#!/usr/bin/python3
"""Edits a workbook that a running LibreOffice has open, as a user would.

Connects through LibreOffice's own scripting bridge (UNO) to the instance
listening on a named pipe, waits for the workbook to be loaded there, writes
the given cells and saves the workbook in Excel 2007 format over the same
file.

    editar_con_libreoffice.py PIPE URL [CELDA=VALOR ...]

VALOR is stored as a number when it reads as one, otherwise as text; with no
cell given the workbook is saved unchanged. Every wait is bounded: the script
gives up (exit 2) after the seconds in ALBOR_ESPERA_UNO, 90 by default.
"""
import os
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

ESPERA = float(os.environ.get("ALBOR_ESPERA_UNO", "90"))


def propiedad(nombre, valor):
    p = PropertyValue()
    p.Name = nombre
    p.Value = valor
    return p


def conectar(tubo, limite):
    local = uno.getComponentContext()
    resolutor = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolutor.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tubo)
        except NoConnectException:
            if time.monotonic() > limite:
                raise SystemExit("LibreOffice no atendió en el tubo %s" % tubo)
            time.sleep(0.25)


def documento_abierto(escritorio, url, limite):
    """The workbook LibreOffice opened from its command line."""
    while True:
        componentes = escritorio.getComponents().createEnumeration()
        while componentes.hasMoreElements():
            documento = componentes.nextElement()
            if hasattr(documento, "getURL") and documento.getURL() == url:
                return documento
        if time.monotonic() > limite:
            raise SystemExit("LibreOffice no abrió %s" % url)
        time.sleep(0.25)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    tubo, url = sys.argv[1], sys.argv[2]
    limite = time.monotonic() + ESPERA
    contexto = conectar(tubo, limite)
    escritorio = contexto.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", contexto)
    documento = documento_abierto(escritorio, url, limite)
    hoja = documento.getSheets().getByIndex(0)
    for edicion in sys.argv[3:]:
        celda, valor = edicion.split("=", 1)
        destino = hoja.getCellRangeByName(celda)
        try:
            destino.setValue(float(valor))
        except ValueError:
            destino.setString(valor)
    documento.storeToURL(url, (propiedad("FilterName", "Calc MS Excel 2007 XML"),
                               propiedad("Overwrite", True)))
    print("guardado", url)


if __name__ == "__main__":
    try:
        main()
    except SystemExit:
        raise
    except Exception as error:  # a UNO failure: say what it was
        print("error de UNO:", error, file=sys.stderr)
        sys.exit(2)
