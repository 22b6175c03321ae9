# Runs albor-cli on one scenario in a fresh folder and compares its result
# files with the reviewed copies: ddye.xlt byte for byte, albor-sal2.xlt with
# the date of its data line masked. With -DREGENERAR=ON it overwrites the
# reviewed copies instead (a deliberate step, committed with its reason).
#   -DALBOR_CLI=... -DESCENARIO=.../x.esc -DESPERADO=folder -DTRABAJO=folder
#   [-DSIN_REGISTRO=ON]: run with --sin-registro-horario; the same results,
#   and no panlog.xlt.
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}")
get_filename_component(nombre "${ESCENARIO}" NAME)
file(COPY "${ESCENARIO}" DESTINATION "${TRABAJO}")
set(opciones)
if(SIN_REGISTRO)
  set(opciones --sin-registro-horario)
endif()
execute_process(COMMAND "${ALBOR_CLI}" ejecutar "${TRABAJO}/${nombre}" ${opciones}
                WORKING_DIRECTORY "${TRABAJO}"
                RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "albor-cli terminó con ${estado}:\n${salida}\n${errores}")
endif()
if(SIN_REGISTRO AND EXISTS "${TRABAJO}/panlog.xlt")
  message(FATAL_ERROR "--sin-registro-horario dejó un panlog.xlt")
elseif(NOT SIN_REGISTRO AND NOT EXISTS "${TRABAJO}/panlog.xlt")
  message(FATAL_ERROR "falta panlog.xlt")
endif()

function(sin_fecha archivo resultado)
  file(READ "${archivo}" texto)
  # The first field of every data line is the date and time of the run.
  string(REGEX REPLACE "\n[^\t\n]*\t" "\n<fecha>\t" texto "${texto}")
  set(${resultado} "${texto}" PARENT_SCOPE)
endfunction()

if(REGENERAR)
  file(MAKE_DIRECTORY "${ESPERADO}")
  file(COPY "${TRABAJO}/ddye.xlt" "${TRABAJO}/albor-sal2.xlt" DESTINATION "${ESPERADO}")
  return()
endif()

file(READ "${TRABAJO}/ddye.xlt" obtenido)
file(READ "${ESPERADO}/ddye.xlt" esperado)
if(NOT obtenido STREQUAL esperado)
  execute_process(COMMAND diff "${ESPERADO}/ddye.xlt" "${TRABAJO}/ddye.xlt" OUTPUT_VARIABLE diferencias)
  message(FATAL_ERROR "ddye.xlt difiere de la copia revisada:\n${diferencias}")
endif()
sin_fecha("${TRABAJO}/albor-sal2.xlt" obtenido)
sin_fecha("${ESPERADO}/albor-sal2.xlt" esperado)
if(NOT obtenido STREQUAL esperado)
  message(FATAL_ERROR "albor-sal2.xlt difiere de la copia revisada:\n${obtenido}\n---\n${esperado}")
endif()
