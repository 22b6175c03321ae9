# Runs the generator into a scratch folder and compares what it writes with the
# committed data files: they must be exactly the generator's output.
file(REMOVE_RECURSE "${SALIDA}")
file(MAKE_DIRECTORY "${SALIDA}")
execute_process(COMMAND "${GENERADOR}" "${SALIDA}" RESULT_VARIABLE resultado OUTPUT_QUIET)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "generar-datos falló: ${resultado}")
endif()
foreach(archivo adatos ModeloKT.txt rn01.dat mat12.dat)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DATOS}/${archivo}" "${SALIDA}/${archivo}"
                  RESULT_VARIABLE distinto)
  if(NOT distinto EQUAL 0)
    message(FATAL_ERROR "${archivo} difiere de lo que escribe generar-datos")
  endif()
endforeach()
