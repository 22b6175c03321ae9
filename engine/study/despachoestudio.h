// The hourly clearing of a study's three actors, written for them alone.
//
// The kernel's clearing serves any set of actors: it gathers every bid into
// per-level token arrays, walks them and calls each report through the
// actor's table of virtual functions. A study has always the same three
// actors (the battery bank, the load and the panel array, newest first)
// bidding at the same levels, and the battery's charge runs through each
// hour's bids, crossing and reports to the next hour's bids: a chain of
// dependent operations that sets the pace of the whole run. This clearing
// makes the same bids in the same order, walks the same levels with the same
// arithmetic and makes the same reports, with the amounts kept in registers
// instead of token arrays, so every result is the kernel's to the bit.
#pragma once

#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "kernel/nucleo.h"

namespace albor {

class TDespachoDelEstudio {
 public:
  TDespachoDelEstudio(Nucleo& nucleo, TBateriaHD& bateria, TDemHT& demanda, TPanelSolar& paneles)
      : nucleo_(nucleo), bateria_(bateria), demanda_(demanda), paneles_(paneles) {}

  // One hour's clearing. At the first hour it checks that the run's
  // registry holds just these three actors, newest first, the load at a
  // level between the battery's two; otherwise it leaves every hour to the
  // kernel's clearing.
  void operator()();

  // Whether the hours so far went through this clearing.
  bool Propio() const noexcept { return estado_ == Estado::Propio; }

 private:
  enum class Estado { SinRevisar, Propio, DelNucleo };
  bool Aplicable() const;
  void Despachar();

  Nucleo& nucleo_;
  TBateriaHD& bateria_;
  TDemHT& demanda_;
  TPanelSolar& paneles_;
  Estado estado_ = Estado::SinRevisar;
};

}  // namespace albor
