// Checks that a statement fails with an ErrorAlbor carrying exactly the
// message the user reads.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "numeric/errores.h"

namespace albor::pruebas {

template <class TError = ErrorAlbor>
::testing::AssertionResult FallaConMensaje(const std::function<void()>& sentencia,
                                           const std::string& esperado) {
  try {
    sentencia();
  } catch (const TError& e) {
    if (e.what() == esperado) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the message is\n  \"" << e.what() << "\"\nnot\n  \"" << esperado << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "another exception: " << e.what();
  }
  return ::testing::AssertionFailure() << "nothing was thrown";
}

}  // namespace albor::pruebas

// EXPECT_ERROR_ALBOR("message", statement): the statement throws an
// ErrorAlbor whose what() is the message. The statement comes last so that
// it may hold commas. EXPECT_FALLA(Type, "message", statement) does the same
// for one of ErrorAlbor's derived types.
#define EXPECT_FALLA(TError, mensaje, ...) \
  EXPECT_TRUE(::albor::pruebas::FallaConMensaje<TError>([&] { __VA_ARGS__; }, mensaje))
#define EXPECT_ERROR_ALBOR(mensaje, ...) EXPECT_FALLA(::albor::ErrorAlbor, mensaje, __VA_ARGS__)
