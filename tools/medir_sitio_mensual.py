#!/usr/bin/env python3
"""Measures a site made from only twelve monthly means against the series
they came from.

    tools/medir_sitio_mensual.py ALBOR_CLI MEDIR_SITIO_MENSUAL SERIE... [--anios 100]
                                 [--sin-sistema]

MEDIR_SITIO_MENSUAL is the medir-sitio-mensual program (tools/): it gives
the daily figures (monthly and annual H, the 10/50/90 % quantiles of the
daily clearness index, its lag-1 autocorrelation), whose summary lines are
repeated here. Then:

- the series' folder (albor-cli sitio SERIE) and a study on it with the
  measured years (--sol medido), the panels facing the equator at a tilt
  equal to the latitude: the series' own monthly horizontal and plane
  irradiation, the plane worked out hour by hour from the measured hours
  (isotropic sky, albedo 0.25);
- the monthly folder (albor-cli sitio --mensual with those twelve
  horizontal means, three decimals) and the same study on its synthetic
  years: the plane irradiation per month and in the year against the
  series', next to each folder's diffuse fraction of the month (its days'
  diffuse over their global, from dias.csv: the measured days of the series'
  folder, the synthetic library of the monthly one), which is what moves the
  plane most at low sun;
- a reference system: the default scenario with the smallest number of
  panels whose deficit p90 on the series' folder (its own fitted synthetic
  years) is at most 20 días/año, and its deficit p90 on the monthly folder.

Bounds: plane ±6 % (or ±0.12 kWh/m²/día) per month, ±4 % a year; deficit
p90 within 2 días/año or 25 %, whichever is larger.

--sin-sistema stops after the plane irradiation: the reference system's
search runs up to 60 studies and is the slow part.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

DIAS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def mensual(carpeta):
    with open(os.path.join(carpeta, "mensual.csv"), encoding="utf-8") as f:
        filas = list(csv.reader(f))[1:]
    return [(float(r[6]), float(r[7])) for r in filas]


def fraccion_difusa(carpeta):
    """Per month, the diffuse over the global of the folder's days (dias.csv)."""
    global_, difusa = [0.0] * 12, [0.0] * 12
    with open(os.path.join(carpeta, "dias.csv"), encoding="utf-8") as f:
        filas = csv.reader(f)
        cabecera = next(filas)
        mes, g0, d0 = cabecera.index("mes"), cabecera.index("G00"), cabecera.index("D00")
        for r in filas:
            m = int(r[mes]) - 1
            global_[m] += sum(float(v) for v in r[g0:g0 + 24])
            difusa[m] += sum(float(v) for v in r[d0:d0 + 24])
    return [d / g if g > 0 else float("nan") for d, g in zip(difusa, global_)]


def estudio(cli, esc, datos, anios, lat, extra):
    salida = subprocess.run(
        [cli, "ejecutar", esc, "--datos", datos, "--anios", anios, "--sin-registro-horario",
         "--json", "--fijar", "UnAnguloPorMes=0", "--fijar", "Angulo=%g" % abs(lat), *extra],
        check=True, capture_output=True, text=True).stdout
    return json.loads(salida)["resultados"]


def main():
    args = sys.argv[1:]
    anios = "100"
    if "--anios" in args:
        i = args.index("--anios")
        anios = args[i + 1]
        del args[i:i + 2]
    sinSistema = "--sin-sistema" in args
    if sinSistema:
        args.remove("--sin-sistema")
    cli, medir, series = args[0], args[1], args[2:]
    diario = subprocess.run([medir, *series, "--anios", anios], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    print(diario[0])
    print("\n".join(diario[-2:]))
    with tempfile.TemporaryDirectory() as tmp:
        serie = os.path.join(tmp, "serie")
        subprocess.run([cli, "sitio", *series, "--salida", serie], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(serie, "sitio.json"), encoding="utf-8") as f:
            sitio = json.load(f)
        lat, lon = sitio["latitud"], sitio["longitud"]
        esc = os.path.join(tmp, "e.esc")
        subprocess.run([cli, "nuevo", esc], check=True, stdout=subprocess.DEVNULL)
        med = os.path.join(tmp, "med")
        estudio(cli, esc, serie, anios, lat, ["--sol", "medido", "--series", med])
        ref = mensual(med)
        valores = ",".join("%.3f" % h for h, _ in ref)
        carpeta = os.path.join(tmp, "mensual")
        subprocess.run([cli, "sitio", "--mensual", valores, "--latitud", "%g" % lat, "--longitud",
                        "%g" % lon, "--salida", carpeta], check=True, stdout=subprocess.DEVNULL)
        sin = os.path.join(tmp, "sin")
        estudio(cli, esc, carpeta, anios, lat, ["--series", sin])
        mod = mensual(sin)

        print("valores mensuales: " + valores)
        fdSerie, fdMensual = fraccion_difusa(serie), fraccion_difusa(carpeta)
        print("mes  Hp serie  Hp mensual  dif%   dif     Hd/H serie  mensual")
        peor, fuera = None, 0
        for m in range(12):
            p, pm = ref[m][1], mod[m][1]
            dif = pm - p
            ok = abs(dif) <= max(0.06 * p, 0.12)
            fuera += not ok
            if peor is None or abs(dif / p) > abs(peor[1]):
                peor = (m + 1, dif / p, dif)
            print("%3d  %7.3f  %9.3f  %+6.1f  %+6.3f  %10.3f  %7.3f %s" % (
                m + 1, p, pm, 100 * dif / p, dif, fdSerie[m], fdMensual[m], "" if ok else "FUERA"))
        anual = lambda v: sum(x * d for x, d in zip(v, DIAS)) / 365
        p, pm = anual([r[1] for r in ref]), anual([r[1] for r in mod])
        print("año  %7.3f  %9.3f  %+6.1f  %s" % (p, pm, 100 * (pm / p - 1),
                                                "" if abs(pm / p - 1) <= 0.04 else "FUERA"))
        print("plano: peor mes %d %+.1f %% (%+.3f), año %+.1f %%, meses fuera %d" % (
            peor[0], 100 * peor[1], peor[2], 100 * (pm / p - 1), fuera))
        if sinSistema:
            return 0

        for n in range(1, 61):
            r = estudio(cli, esc, serie, anios, lat, ["--fijar", "NPaneles=%d" % n])
            if r["DiasDeficitNoExcedidos90_dias_por_anio"] <= 20:
                break
        p90s = r["DiasDeficitNoExcedidos90_dias_por_anio"]
        r = estudio(cli, esc, carpeta, anios, lat, ["--fijar", "NPaneles=%d" % n])
        p90m = r["DiasDeficitNoExcedidos90_dias_por_anio"]
        ok = abs(p90m - p90s) <= max(2.0, 0.25 * p90s)
        print("sistema de referencia: %d paneles de 48 W, 150 Ah, carga por omisión; déficit p90 "
              "carpeta de la serie %.1f, carpeta mensual %.1f días/año (%+.1f) %s" % (
                  n, p90s, p90m, p90m - p90s, "" if ok else "FUERA"))


if __name__ == "__main__":
    sys.exit(main())
