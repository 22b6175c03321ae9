# esperar(ORDEN args... PATRONES texts...): runs albor-cli with the arguments
# in ${TRABAJO} and fails unless it ends well and its output holds every text.
function(esperar)
  cmake_parse_arguments(E "" "" "PATRONES;ORDEN" ${ARGN})
  execute_process(COMMAND "${ALBOR_CLI}" ${E_ORDEN} WORKING_DIRECTORY "${TRABAJO}"
                  RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "albor-cli ${E_ORDEN}: estado ${estado}: ${salida}${errores}")
  endif()
  foreach(patron IN LISTS E_PATRONES)
    string(FIND "${salida}" "${patron}" donde)
    if(donde EQUAL -1)
      message(FATAL_ERROR "albor-cli ${E_ORDEN}: falta «${patron}» en:\n${salida}")
    endif()
  endforeach()
endfunction()
