// The charge controller between the array and the bank: what share of the
// array's hourly energy reaches the bank.
#pragma once

#include <cstdint>

namespace albor {

// The kinds, as the scenario's field `Regulador` numbers them.
enum class TTipoRegulador : int32_t { Ninguno = 0, MPPT = 1, PWM = 2 };

// The factor on the array's hourly energy [p.u.]:
//  - none: 1, the array delivers straight into the bank as it always has;
//  - MPPT: the tracker keeps the array at its maximum-power point and loses
//    its own conversion, `rendimientoMPPT`;
//  - PWM: the switch ties the array to the bank, so the array works at the
//    bank's charging voltage instead of its maximum-power voltage; with the
//    current near the maximum-power current over that stretch of the I-V
//    curve, the power scales as tensionCarga / tensionMaximaPotencia. A
//    charging voltage above the maximum-power voltage would sit on the
//    curve's steep side, where the simple ratio no longer holds: the factor
//    is capped at 1 (no gain is ever credited to a PWM controller).
// tensionCarga and tensionMaximaPotencia [V] must be above 0 for PWM; the
// scenario's checks make sure they are.
double FactorDelRegulador(TTipoRegulador tipo, double rendimientoMPPT, double tensionCarga,
                          double tensionMaximaPotencia);

}  // namespace albor
