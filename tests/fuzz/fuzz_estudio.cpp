// A whole study from a scenario file, on the site's own data files. Runs
// are held to two years (fewer stay as they are) so that each input takes
// about a second; the hourly panel log is not written.
#include <cstddef>
#include <cstdint>

#include "escenario_fuzz.h"
#include "study/estudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  auto escenario = fuzz::LeerEscenario(datos, n);
  if (!escenario) return 0;
  if (escenario->AniosASimular() > 2) escenario->FijarAniosASimular(2);
  TEntornoAlbor entorno(ALBOR_DIR_DATOS, fuzz::Carpeta());
  TObservadorEstudio observador;
  TOpcionesEstudio opciones;
  opciones.RegistroDePaneles = false;
  // A failed run is reported to the observer; anything thrown is a fault.
  EjecutarEstudio(entorno, *escenario, fuzz::Carpeta(), observador, opciones);
  return 0;
}
