# Installs to a temporary prefix and runs the installed albor-cli on a short
# study in an empty folder: it must find the data files in share/albor, with
# none beside it, for a study and for a sweep, the latter also over MPI
# processes with the installed module when MPI was found.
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

# A short sweep finds the same data; with MPI, also over two MPI processes,
# the installed albor-cli opening the installed module.
function(barrer patron)
  execute_process(COMMAND ${ARGN} "${prefijo}/bin/albor-cli" barrido base.esc
                          --variar NPaneles=1:2 --anios 2
                  WORKING_DIRECTORY "${trabajo}"
                  RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL 0 OR NOT salida MATCHES "${patron}")
    message(FATAL_ERROR "el barrido del albor-cli instalado (${ARGN}) salió con ${estado}:\n"
                        "${salida}\n${errores}")
  endif()
endfunction()
execute_process(COMMAND "${prefijo}/bin/albor-cli" nuevo base.esc WORKING_DIRECTORY "${trabajo}"
                RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "albor-cli nuevo instalado salió con ${estado}: ${errores}")
endif()
barrer("Barrido de 2 casos en [0-9]+ hilos?:")
if(MODULO_MPI AND MPIEXEC)
  # OpenMPI never frees what its start-up allocates: under the sanitizers
  # leak checking would report the library, so it is off for this run alone
  # (the processes inherit it from mpirun).
  barrer("Barrido de 2 casos en 3 procesos MPI:" "${CMAKE_COMMAND}" -E env
         "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1"
         "${MPIEXEC}" --oversubscribe --allow-run-as-root -np 3)
endif()

file(REMOVE_RECURSE "${prefijo}" "${trabajo}")
