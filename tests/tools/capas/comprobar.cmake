# Runs the layer check on a tree and compares what it reports with the
# expected lines: the fixture tree holds one fault of each kind (an include
# up the floors, one sideways on a floor, the engine reaching a front end, a
# front end reaching another, and three wrong spellings), so each must be
# named and the check must fail.
execute_process(COMMAND "${PYTHON}" "${COMPROBADOR}" "${ARBOL}"
                RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
file(READ "${ESPERADO}" esperado)
if(NOT estado EQUAL 1 OR NOT salida STREQUAL esperado)
  message(FATAL_ERROR "estado ${estado}, se esperaba 1\nsalida:\n${salida}\nesperada:\n${esperado}\n${errores}")
endif()
