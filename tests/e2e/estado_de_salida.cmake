# albor-cli reports a run that cannot start with exit status 1 and the error
# on standard error; wrong usage is 2.
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}")
execute_process(COMMAND "${ALBOR_CLI}" ejecutar "${TRABAJO}/no-existe.esc"
                RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(NOT estado EQUAL 1 OR NOT errores MATCHES "EInOutError: File not found")
  message(FATAL_ERROR "esperaba estado 1 y 'File not found', obtuve ${estado}: ${errores}")
endif()
execute_process(COMMAND "${ALBOR_CLI}" ejecutar --anios x RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(NOT estado EQUAL 2)
  message(FATAL_ERROR "esperaba estado 2, obtuve ${estado}: ${errores}")
endif()
execute_process(COMMAND "${ALBOR_CLI}" nuevo "${TRABAJO}/nuevo.esc" RESULT_VARIABLE estado)
file(STRINGS "${TRABAJO}/nuevo.esc" lineas)
list(LENGTH lineas cuantas)
if(NOT estado EQUAL 0 OR NOT cuantas EQUAL 69)
  message(FATAL_ERROR "nuevo debía escribir 69 líneas (estado ${estado}, ${cuantas} líneas)")
endif()
