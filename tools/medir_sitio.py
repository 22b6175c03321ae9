#!/usr/bin/env python3
"""Measures a study at an imported site against the series it came from.

    tools/medir_sitio.py ALBOR_CLI SERIE... [--anios 101]

Imports the series into a temporary site folder (albor-cli sitio), runs a
study with the panels facing the equator at a tilt equal to the latitude,
once with the site's synthetic sun and once with its measured years
(--sol medido), and prints per month the mean daily global horizontal and
plane irradiation [kWh/m²/día]: the series' own (the plane worked out hour
by hour from the measured days, isotropic sky, albedo 0.25) beside the
study's, with the relative differences and whether each lies within the
bounds: horizontal ±3 % (or ±0.05 in dark months), year ±2 %; plane ±5 %
(±0.10), year ±3 %; measured years ±3 % (±0.08) per month, ±2 % a year.
Then, from the synthetic study's diario.csv against the series' days, each
month's 10/50/90 % quantiles of the daily clearness index (bound ±0.04) and
the lag-1 autocorrelation of the daily clearness index, deviations from the
month's mean, over consecutive days (bound ±0.08), and a summary line of
the worst figures.
"""
import csv
import json
import math
import os
import subprocess
import sys
import tempfile


def declinacion(n):
    g = 2 * math.pi * (n - 1) / 365
    return (0.006918 - 0.399912 * math.cos(g) + 0.070257 * math.sin(g) - 0.006758 * math.cos(2 * g)
            + 0.000907 * math.sin(2 * g) - 0.002697 * math.cos(3 * g) + 0.00148 * math.sin(3 * g))


def dia_del_anio(a, m, d):
    import datetime
    return (datetime.date(a, m, d) - datetime.date(a, 1, 1)).days + 1


def plano_del_dia(fila, lat, beta):
    """The day's plane irradiation [Wh/m²] from its solar hours, the
    cosines averaged over each hour's sunlit minutes."""
    n = dia_del_anio(int(fila["año"]), int(fila["mes"]), int(fila["día"]))
    d = declinacion(n)
    phi = math.radians(lat)
    phip = phi - beta if lat >= 0 else phi + beta
    total = 0.0
    for h in range(24):
        g = float(fila["G%02d" % h])
        dif = min(float(fila["D%02d" % h]), g)
        if g <= 0:
            continue
        cz = cp = 0.0
        for k in range(60):
            w = ((h - 12) + (k + 0.5) / 60) * math.pi / 12
            z = math.cos(phi) * math.cos(d) * math.cos(w) + math.sin(phi) * math.sin(d)
            if z <= 0:
                continue
            cz += z
            cp += max(0.0, math.cos(phip) * math.cos(d) * math.cos(w) + math.sin(phip) * math.sin(d))
        rb = cp / cz if cz > 0 else 0.0
        total += (g - dif) * rb + dif * (1 + math.cos(beta)) / 2 + g * 0.25 * (1 - math.cos(beta)) / 2
    return total


def cuantil(v, p):
    v = sorted(v)
    t = p * (len(v) - 1)
    j = min(int(t), len(v) - 1)
    return v[j] + (t - j) * (v[j + 1] - v[j]) if j + 1 < len(v) else v[j]


def retardo1(dias):
    """dias: (fecha ordinal, mes, KT) in calendar order."""
    suma, cuenta = [0.0] * 12, [0] * 12
    for _, m, kt in dias:
        suma[m - 1] += kt
        cuenta[m - 1] += 1
    d = [(o, kt - suma[m - 1] / cuenta[m - 1]) for o, m, kt in dias]
    ab = aa = bb = 0.0
    for (o1, a), (o2, b) in zip(d, d[1:]):
        if o2 - o1 == 1:
            ab, aa, bb = ab + a * b, aa + a * a, bb + b * b
    return ab / math.sqrt(aa * bb) if aa > 0 and bb > 0 else 0.0


def dias_kt(archivo, col_kt, sintetico):
    import datetime
    with open(archivo, encoding="utf-8") as f:
        filas = list(csv.reader(f))[1:]
    dias = []
    for i, r in enumerate(filas):
        a, m, d = int(r[0]), int(r[1]), int(r[2])
        # The study's days are consecutive, line by line; the series' days
        # carry their dates, gaps and all.
        o = i if sintetico else datetime.date(a, m, d).toordinal()
        dias.append((o, m, float(r[col_kt])))
    return dias


def mensual(carpeta):
    with open(os.path.join(carpeta, "mensual.csv"), encoding="utf-8") as f:
        filas = list(csv.reader(f))[1:]
    return [(float(r[6]), float(r[7])) for r in filas]


def dentro(x, ref, rel, absoluto, oscuro):
    dif = x - ref
    return abs(dif) <= (absoluto if oscuro else rel * abs(ref)) or abs(dif) <= rel * abs(ref)


def main():
    args = sys.argv[1:]
    anios = "101"
    if "--anios" in args:
        i = args.index("--anios")
        anios = args[i + 1]
        del args[i:i + 2]
    cli, series = args[0], args[1:]
    with tempfile.TemporaryDirectory() as tmp:
        sitio = os.path.join(tmp, "sitio")
        subprocess.run([cli, "sitio", *series, "--salida", sitio], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(sitio, "sitio.json"), encoding="utf-8") as f:
            datos = json.load(f)
        lat = datos.get("latitud", datos.get("Latitud"))
        beta = math.radians(abs(lat))
        esc = os.path.join(tmp, "e.esc")
        subprocess.run([cli, "nuevo", esc], check=True)
        res = {}
        for sol in ("sintetico", "medido"):
            carpeta = os.path.join(tmp, sol)
            subprocess.run([cli, "ejecutar", esc, "--datos", sitio, "--anios", anios, "--sol", sol,
                            "--fijar", "UnAnguloPorMes=0", "--fijar", "Angulo=%g" % abs(lat),
                            "--sin-registro-horario", "--series", carpeta], check=True,
                           stdout=subprocess.DEVNULL)
            res[sol] = mensual(carpeta)
            if sol == "sintetico":
                kt_sint = dias_kt(os.path.join(carpeta, "diario.csv"), 5, True)
        kt_serie = dias_kt(os.path.join(sitio, "dias.csv"), 3, False)
        suma = [[0.0, 0.0, 0] for _ in range(12)]
        with open(os.path.join(sitio, "dias.csv"), encoding="utf-8") as f:
            for fila in csv.DictReader(f):
                m = int(fila["mes"]) - 1
                suma[m][0] += float(fila["H"])
                suma[m][1] += plano_del_dia(fila, lat, beta)
                suma[m][2] += 1
    ref = [(s[0] / s[2] / 1000, s[1] / s[2] / 1000) for s in suma]
    dias = [31, 28.25, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    print("Sitio: %s, latitud %.2f, inclinación %.1f°, %s años" % (datos.get("nombre", "?"), lat,
                                                                  abs(lat), anios))
    print("mes  H serie  H sint   dif%   Hp serie Hp sint  dif%   Hp medido dif%")
    fallos = 0
    for m in range(12):
        (h, p), (hs, ps), (_, pm) = ref[m], res["sintetico"][m], res["medido"][m]
        oscuro = h < 1.0
        ok = (dentro(hs, h, 0.03, 0.05, oscuro) and dentro(ps, p, 0.05, 0.10, oscuro)
              and dentro(pm, p, 0.03, 0.08, oscuro))
        fallos += not ok
        print("%3d  %6.3f  %6.3f  %+5.1f   %6.3f  %6.3f  %+5.1f   %6.3f  %+5.1f  %s" % (
            m + 1, h, hs, 100 * (hs / h - 1) if h else 0, p, ps, 100 * (ps / p - 1) if p else 0, pm,
            100 * (pm / p - 1) if p else 0, "" if ok else "FUERA"))
    anual = lambda v: sum(x * d for x, d in zip(v, dias))
    h, p = anual([r[0] for r in ref]), anual([r[1] for r in ref])
    hs, ps = anual([r[0] for r in res["sintetico"]]), anual([r[1] for r in res["sintetico"]])
    pm = anual([r[1] for r in res["medido"]])
    ok = abs(hs / h - 1) <= 0.02 and abs(ps / p - 1) <= 0.03 and abs(pm / p - 1) <= 0.02
    fallos += not ok
    print("año  %6.0f  %6.0f  %+5.1f   %6.0f  %6.0f  %+5.1f   %6.0f  %+5.1f  %s" % (
        h, hs, 100 * (hs / h - 1), p, ps, 100 * (ps / p - 1), pm, 100 * (pm / p - 1),
        "" if ok else "FUERA"))
    print("mes  KT10 serie/sint  KT50 serie/sint  KT90 serie/sint  peor   retardo 1 serie/sint")
    peor_q = (0.0, 0)
    for m in range(1, 13):
        a = [kt for _, mm, kt in kt_serie if mm == m]
        b = [kt for _, mm, kt in kt_sint if mm == m]
        qa = [cuantil(a, p) for p in (0.1, 0.5, 0.9)]
        qb = [cuantil(b, p) for p in (0.1, 0.5, 0.9)]
        gap = max(abs(x - y) for x, y in zip(qa, qb))
        peor_q = max(peor_q, (gap, m))
        fallos += gap > 0.04
        print("%3d  %.3f / %.3f    %.3f / %.3f    %.3f / %.3f    %.3f  %s" % (
            m, qa[0], qb[0], qa[1], qb[1], qa[2], qb[2], gap, "" if gap <= 0.04 else "FUERA"))
    r_serie, r_sint = retardo1(kt_serie), retardo1(kt_sint)
    fallos += abs(r_serie - r_sint) > 0.08
    print("año  retardo 1 del KT: serie %.3f, sintético %.3f %s" % (
        r_serie, r_sint, "" if abs(r_serie - r_sint) <= 0.08 else "FUERA"))

    def peor(ref_, x):
        """The month with the largest relative difference: (%, absolute, month)."""
        return max((((x[m] / ref_[m] - 1) * 100, x[m] - ref_[m], m + 1)
                    for m in range(12) if ref_[m] > 0), key=lambda t: abs(t[0]))

    hp = peor([r[0] for r in ref], [r[0] for r in res["sintetico"]])
    ps_ = peor([r[1] for r in ref], [r[1] for r in res["sintetico"]])
    pm_ = peor([r[1] for r in ref], [r[1] for r in res["medido"]])
    print("RESUMEN %s | H peor %+.1f %% (mes %d, %+.3f), año %+.1f %% | KT cuantil peor %.3f (mes %d)"
          " | retardo 1 %.3f/%.3f | plano sint. peor %+.1f %% (mes %d, %+.3f), año %+.1f %%"
          " | medido peor %+.1f %% (mes %d, %+.3f), año %+.1f %%" % (
              datos.get("nombre", "?"), hp[0], hp[2], hp[1], 100 * (hs / h - 1), peor_q[0], peor_q[1],
              r_serie, r_sint, ps_[0], ps_[2], ps_[1], 100 * (ps / p - 1), pm_[0], pm_[2], pm_[1],
              100 * (pm / p - 1)))
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
