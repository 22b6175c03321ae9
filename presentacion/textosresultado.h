// How a study's result record reads to a person: the rows of the results
// box, with the captions and units of the figure table (cifrasresultado.h),
// that albor-cli prints and the main window shows, so the two never say
// different things.
#pragma once

#include <string>
#include <vector>

#include "study/estudio.h"
#include "study/resultado.h"

namespace albor {

struct TFilaDeResultado {
  // The object name of the control that shows the value in the main window.
  std::string Control;
  std::string Titulo;  // the caption, with its colon
  std::string Valor;   // the figure as the results box writes it
  std::string Unidad;  // empty for a bare count
};

// The six results of the results box first, in its order, then the full
// years, the figures in energy, and the calendar days a client asks about:
// days with some cut (mean and p90) and days with the bank full.
std::vector<TFilaDeResultado> FilasDeResultado(const TResultadoEstudio& r);

// The bank's mean state of charge month by month, in one row: twelve
// figures with two decimals, January first, "0.95 0.97 … 0.96".
TFilaDeResultado FilaEstadoDeCargaMensual(const TResultadoEstudio& r);

// The rows of the costs, when the record carries them (some price given):
// the served energy, the initial cost, the life-cycle cost and the cost of
// the energy, money with two decimals; none otherwise.
std::vector<TFilaDeResultado> FilasDeCostos(const TResultadoEstudio& r);
extern const char* const TextoSinEnergiaServida;

// "Cumple: déficit p90 8.3 ≤ 10 días permitidos" or "No cumple: déficit p90
// 22.9 > 10 días permitidos".
std::string TextoVeredicto(const TResultadoEstudio& r);

// Which sun and which site data gave the figures, two lines without a
// final line break: "Modelo del sol: CEGH\nDatos del sitio: datos de
// Uruguay que trae Albor".
std::string TextoOrigenDelSol(const TOrigenDelSol& sol);

// The warning for a site outside the grid of the site data, or empty.
std::string TextoAvisoUbicacion(const TResultadoEstudio& r);
extern const char* const AvisoFueraDeGrilla;

// F(x): fixed-point with one decimal and at most six significant digits,
// "." as the decimal point.
std::string TextoCifra(double x);

}  // namespace albor
