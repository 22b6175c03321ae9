// The error of the spreadsheet exchange.
//
// A spreadsheet failure is an ErrorAlbor that also carries the help-context
// number the load dialog shows after its message; the program's own failures
// have no help topic and carry 0.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/errores.h"

namespace albor {

class ErrorHoja : public ErrorAlbor {
 public:
  explicit ErrorHoja(const std::string& mensaje, ClaseDeError clase = ClaseDeError::General,
                     std::int32_t contextoDeAyuda = 0)
      : ErrorAlbor(mensaje, clase), contextoDeAyuda_(contextoDeAyuda) {}

  std::int32_t ContextoDeAyuda() const noexcept { return contextoDeAyuda_; }

 private:
  std::int32_t contextoDeAyuda_;
};

// The application was closed without the workbook being saved: nothing can
// come back from it, and only a new export helps.
class ErrorLibroPerdido : public ErrorHoja {
 public:
  using ErrorHoja::ErrorHoja;
};

}  // namespace albor
