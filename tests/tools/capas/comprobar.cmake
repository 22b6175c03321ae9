# Runs a source checker on a fixture tree and compares what it reports with
# the expected lines: the tree breaks every rule the checker enforces at
# least once, so each fault must be named and the check must fail.
execute_process(COMMAND "${PYTHON}" "${COMPROBADOR}" "${ARBOL}"
                RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
file(READ "${ESPERADO}" esperado)
if(NOT estado EQUAL 1 OR NOT salida STREQUAL esperado)
  message(FATAL_ERROR "estado ${estado}, se esperaba 1\nsalida:\n${salida}\nesperada:\n${esperado}\n${errores}")
endif()
