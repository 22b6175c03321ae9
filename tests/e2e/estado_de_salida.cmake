# albor-cli reports a run that cannot start with exit status 1 and the error
# on standard error; wrong usage is 2.
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}")

function(esperar estado_esperado patron)
  execute_process(COMMAND "${ALBOR_CLI}" ${ARGN} WORKING_DIRECTORY "${TRABAJO}"
                  RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL estado_esperado OR NOT "${salida}${errores}" MATCHES "${patron}")
    message(FATAL_ERROR "albor-cli ${ARGN}: esperaba estado ${estado_esperado} y '${patron}', "
                        "obtuve ${estado}: ${salida}${errores}")
  endif()
endfunction()

esperar(1 "No se puede abrir el archivo de escenario .*no-existe.esc.*: no existe"
        ejecutar "${TRABAJO}/no-existe.esc")
esperar(2 "--anios necesita" ejecutar --anios x)
# Fewer than two years leave no full year to measure: refused before the run,
# with no result file written.
esperar(1 "Cantidad de años a simular = 0: debe estar entre 2 y 100000" ejecutar --anios 0)
esperar(1 "Cantidad de años a simular = 1: debe estar entre 2 y 100000" ejecutar --anios 1)
if(EXISTS "${TRABAJO}/ddye.xlt" OR EXISTS "${TRABAJO}/albor-sal2.xlt")
  message(FATAL_ERROR "un estudio rechazado dejó archivos de resultados")
endif()
esperar(0 "Años completos simulados: 1\n.*No cumple: déficit p90 .* > 10 días permitidos\n.*Archivos de resultados en: ${TRABAJO}"
        ejecutar --anios 2)
esperar(0 "^albor-cli [0-9]+\\.[0-9]+" --version)

esperar(0 "" nuevo "${TRABAJO}/nuevo.esc")
file(STRINGS "${TRABAJO}/nuevo.esc" lineas)
list(LENGTH lineas cuantas)
if(NOT cuantas EQUAL 69)
  message(FATAL_ERROR "nuevo debía escribir 69 líneas (${cuantas} líneas)")
endif()
# An existing file is not replaced unless asked.
file(WRITE "${TRABAJO}/mio.esc" "no tocar")
esperar(1 "ya existe; no se reemplaza" nuevo "${TRABAJO}/mio.esc")
file(READ "${TRABAJO}/mio.esc" contenido)
if(NOT contenido STREQUAL "no tocar")
  message(FATAL_ERROR "nuevo reemplazó un archivo existente")
endif()
esperar(0 "" nuevo "${TRABAJO}/mio.esc" --forzar)
file(STRINGS "${TRABAJO}/mio.esc" lineas)
list(LENGTH lineas cuantas)
if(NOT cuantas EQUAL 69)
  message(FATAL_ERROR "nuevo --forzar debía escribir 69 líneas (${cuantas} líneas)")
endif()

# A scenario file with a value against its meaning names the file and line.
esperar(1 "paneles-negativos.esc, línea 51: Número de paneles = -3: debe ser 0 o más"
        ejecutar "${DATOS}/paneles-negativos.esc")

# --fijar sets a field for one run, checked as a value of the file would be;
# a bad one is wrong usage and names the field.
esperar(0 "\"NPaneles\": 3,.*\"UsarModeloCEGH\": false.*\"AniosCompletos\": 1,"
        ejecutar --anios 2 --fijar NPaneles=3 --fijar UsarModeloCEGH=0 --json)
esperar(2 "--fijar NPaneles: Número de paneles = -4: debe ser 0 o más\\." ejecutar --fijar NPaneles=-4)
esperar(2 "--fijar: el escenario no tiene ningún campo llamado «Paneles»" ejecutar --fijar Paneles=1)
# A sweep refuses a tilt the study would not use, before any case runs.
esperar(2 "AngulosMensuales\\[3\\] no se puede variar: el estudio no lo usa"
        barrido "${TRABAJO}/nuevo.esc" --variar AngulosMensuales[3]=10:20:10)
