# Installs to a temporary prefix and runs the installed albor-cli on a short
# study in an empty folder: it must find the data files in share/albor, with
# none beside it.
include(${CMAKE_CURRENT_LIST_DIR}/comun.cmake)
albor_carpeta_temporal(prefijo albor-prefijo)
albor_carpeta_temporal(trabajo albor-trabajo)

execute_process(COMMAND ${CMAKE_COMMAND} --install "${CARPETA_COMPILACION}" --prefix "${prefijo}"
                RESULT_VARIABLE estado OUTPUT_QUIET ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "cmake --install falló (${estado}): ${errores}")
endif()

set(faltan)
foreach(archivo IN LISTS ALBOR_INSTALADOS)
  if(NOT EXISTS "${prefijo}/${archivo}")
    list(APPEND faltan ${archivo})
  endif()
endforeach()
if(EXISTS "${prefijo}/bin/adatos")
  list(APPEND faltan "(bin/adatos no debía instalarse)")
endif()
if(faltan)
  message(FATAL_ERROR "faltan en la instalación: ${faltan}")
endif()

execute_process(COMMAND "${prefijo}/bin/albor-cli" ejecutar --anios 2
                WORKING_DIRECTORY "${trabajo}"
                RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "el albor-cli instalado salió con ${estado}: ${errores}")
endif()
foreach(archivo ddye.xlt albor-sal2.xlt panlog.xlt)
  set(bytes 0)
  if(EXISTS "${trabajo}/${archivo}")
    file(SIZE "${trabajo}/${archivo}" bytes)
  endif()
  if(NOT bytes GREATER 0)
    message(FATAL_ERROR "el albor-cli instalado no dejó ${archivo} en ${trabajo}")
  endif()
endforeach()
message(STATUS "${salida}")

file(REMOVE_RECURSE "${prefijo}" "${trabajo}")
