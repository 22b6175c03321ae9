// A CEGH model (correlations in Gaussian space with histograms) read from its
// text file: per series, deformer functions mapping its values to and from a
// standard normal space; the matrices A and B of the linear recurrence
// X(k+1) = A X(k) + B R(k) in that space; and an optional section of
// reduction rows that may give the series their initial values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "numeric/matreal.h"

namespace albor {

using TDAofNReal = std::vector<double>;  // indices from 0
using TDAofNInt = std::vector<int32_t>;
using TDAofString = std::vector<std::string>;
using TDAOfFuncionDeformante = std::vector<TDAofNReal>;

class TDTSintetizador {
 public:
  // Reads the model file at `ruta`. "No se encuentra el archivo " + ruta when
  // it does not exist; a token that is not a number is a conversion error
  // naming its text; a missing line is a range error. Nothing of a file that
  // fails survives.
  explicit TDTSintetizador(const std::string& ruta);

  int32_t NSeries = 0;
  int32_t NDeformadores = 0;
  int32_t NPuntos = 0;
  int32_t EnteroCabecera = 0;  // stored, not used
  TDAofString NombresSeries;
  std::vector<TDAOfFuncionDeformante> Deformadores;  // [series 0..][deformer 0..]
  int32_t NEntradas = 0;
  std::unique_ptr<TMatR> MatrizA;
  std::unique_ptr<TMatR> MatrizB;
  TDAofNReal ValoresIniciales;  // index 0 is series 1
  int32_t NFilasReduccion = 0;
  TDAofNInt CantidadesFila;
  TDAofString NombresFila;
  std::unique_ptr<TMatR> MatrizR;
  std::unique_ptr<TMatR> MatrizRInv;
  std::vector<TDAofNReal> ListasFila;
};

// The value of deformer D for the Gaussian value x: D[k] with
// k = (n − 1) · Phi(x) rounded to the nearest integer, halves to even.
double ValorDesdeGaussiano(const TDAofNReal& D, double x);
// The Gaussian value of v: PhiInversa(k / (n − 1)) at the first k with
// D[k + 1] ≥ v, PhiInversa(1) when there is none.
double GaussianoDesdeValor(const TDAofNReal& D, double v);

}  // namespace albor
