# Draws the map again into SALIDA and compares it with the committed ESPERADO.
execute_process(COMMAND ${GENERADOR} ${DATOS} ${SALIDA} RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "generar-mapa falló: ${resultado}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SALIDA} ${ESPERADO}
                RESULT_VARIABLE distinto)
if(NOT distinto EQUAL 0)
  message(FATAL_ERROR "${SALIDA} difiere de ${ESPERADO}: regenerar el mapa y revisarlo")
endif()
