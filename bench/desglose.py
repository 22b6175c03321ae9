#!/usr/bin/env python3
"""Instructions of a whole albor-cli study by subsystem, per simulated hour.

Runs `albor-cli ejecutar [ARGS...]` once under callgrind in a fresh folder
(data files from the program's own folder) and prints, for each part of the
hourly work, its inclusive instruction count and that count per simulated
hour. Instruction counts do not move with the machine's load, so two builds
can be compared on a busy host.

    bench/desglose.py ALBOR_CLI [--anios N] [--sin-registro-horario] ...
"""
import os
import re
import subprocess
import sys
import tempfile

# Inclusive cost of these functions; the parts overlap where one calls the
# other (the clearing makes the bids, the panels' bid writes the log).
PARTES = [
    ("estudio entero (Simular)", r"albor::Nucleo::Simular\(\)"),
    ("despacho horario (pujas, cruce e informes)", r"albor::TDespachoDelEstudio::operator\(\)\(\)"),
    ("  registro horario: valores", r"albor::TArchivoPanlog::AgregarValor\("),
    ("  registro horario: fechas", r"albor::TArchivoPanlog::AbrirRegistro\("),
    ("batería: desgaste horario", r"albor::TBateriaHD::CadaHora\(\)"),
    ("paneles: energía de la hora", r"albor::TPanelSolar::CadaHora\(\)"),
    ("cambio de día (sol del día, batería)", r"albor::TDespachadorDe<&albor::TSerVivo::CadaDia>::run\(\)"),
    ("  transposición al plano (IT4)", r"albor::IT4::IrradiacionEnPlano\("),
    ("  registro del perfil del día", r"albor::IT4::(SortearRegistro|ElegirRegistro|LeerRegistro)\("),
]


def horas_simuladas(anios):
    """Steps of a run of `anios` year changes: 1 + the hours of 1992..1990+anios."""
    horas = 1 if anios >= 1 else 0
    for anio in range(1992, 1991 + anios):
        bisiesto = anio % 4 == 0 and (anio % 100 != 0 or anio % 400 == 0)
        horas += 24 * (366 if bisiesto else 365)
    return horas


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    argumentos = sys.argv[2:]
    anios = 100
    if "--anios" in argumentos:
        anios = int(argumentos[argumentos.index("--anios") + 1])
    with tempfile.TemporaryDirectory() as carpeta:
        salida = os.path.join(carpeta, "callgrind.out")
        proceso = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + salida, cli, "ejecutar"]
            + argumentos,
            cwd=carpeta, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proceso.returncode != 0:
            sys.exit(proceso.stderr)
        total = int(re.search(r"Collected : (\d+)", proceso.stderr).group(1))
        informe = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", salida],
                                 capture_output=True, text=True, check=True).stdout
    costes = {}
    for linea in informe.splitlines():
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+\S*?:(.*)", linea)
        if m:
            costes.setdefault(m.group(2), int(m.group(1).replace(",", "")))
    horas = horas_simuladas(anios)
    simular = 0
    print(f"{'parte':44s} {'instrucciones':>15s} {'por hora':>9s}")
    print(f"{'proceso entero':44s} {total:15,d} {total / horas:9.0f}")
    for nombre, patron in PARTES:
        coste = sum(v for k, v in costes.items() if re.match(patron, k))
        if nombre.startswith("estudio entero"):
            simular = coste
        print(f"{nombre:44s} {coste:15,d} {coste / horas:9.0f}")
    print(f"{'arranque y cierre (fuera de Simular)':44s} {total - simular:15,d}")
    print(f"({horas:,d} horas simuladas)")


if __name__ == "__main__":
    main()
