# albor-cli barrido alone and under mpirun -np 3 (every process runs cases,
# process 0 hands them out): the two barrido.csv must be byte for byte the
# same, and process 0 shows the progress though its output is a pipe. Then
# the processes other than 0 started with their own arguments (mpirun's
# "A : B" form): a scenario of theirs that is no scenario changes nothing,
# since only process 0 reads it; a data folder of theirs with other files
# stops the sweep on every process before any case, with process 0 naming
# each, and no process is left waiting (every run has a time limit).
# -DALBOR_CLI=... -DMPIEXEC=... -DTRABAJO=<scratch folder>
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}/solo" "${TRABAJO}/mpi" "${TRABAJO}/otro" "${TRABAJO}/datos-otros"
     "${TRABAJO}/datos-vacios")

# Runs the command with a time limit; `estado`, `salida` and `errores` in the
# caller's scope.
function(correr_con_limite)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE estado OUTPUT_VARIABLE salida
                  ERROR_VARIABLE errores TIMEOUT 120)
  set(estado "${estado}" PARENT_SCOPE)
  set(salida "${salida}" PARENT_SCOPE)
  set(errores "${errores}" PARENT_SCOPE)
endfunction()

function(correr)
  correr_con_limite(${ARGN})
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nsalió con ${estado}\n${salida}\n${errores}")
  endif()
  set(salida "${salida}" PARENT_SCOPE)
  set(errores "${errores}" PARENT_SCOPE)
endfunction()

correr("${ALBOR_CLI}" nuevo "${TRABAJO}/solo/base.esc")
file(COPY "${TRABAJO}/solo/base.esc" DESTINATION "${TRABAJO}/mpi")
file(COPY "${TRABAJO}/solo/base.esc" DESTINATION "${TRABAJO}/otro")
set(variar --variar NPaneles=1:3 --variar Capacidad=100:200:100 --anios 3)
# --oversubscribe: more processes than cores; --allow-run-as-root: containers.
set(mpirun "${MPIEXEC}" --oversubscribe --allow-run-as-root)

correr("${ALBOR_CLI}" barrido "${TRABAJO}/solo/base.esc" ${variar})
correr(${mpirun} -np 3 "${ALBOR_CLI}" barrido "${TRABAJO}/mpi/base.esc" ${variar})
if(NOT salida MATCHES "Barrido de 6 casos en 3 procesos MPI")
  message(FATAL_ERROR "the sweep did not run over MPI:\n${salida}")
endif()
if(NOT errores MATCHES "6/6 casos")
  message(FATAL_ERROR "no progress from process 0:\n${errores}")
endif()

file(READ "${TRABAJO}/solo/barrido.csv" solo)
file(READ "${TRABAJO}/mpi/barrido.csv" mpi)
string(REGEX MATCHALL "\n" lineas "${solo}")
list(LENGTH lineas n)
if(NOT n EQUAL 7)
  message(FATAL_ERROR "barrido.csv has ${n} lines, not 7:\n${solo}")
endif()
if(NOT solo STREQUAL mpi)
  message(FATAL_ERROR "the tables differ:\n--- alone\n${solo}\n--- mpirun -np 3\n${mpi}")
endif()

# The others given a file that is no scenario: the same table as alone.
file(WRITE "${TRABAJO}/otro/roto.esc" "no es un escenario\n")
correr(${mpirun} -np 1 "${ALBOR_CLI}" barrido "${TRABAJO}/otro/base.esc" ${variar}
       : -np 2 "${ALBOR_CLI}" barrido "${TRABAJO}/otro/roto.esc" ${variar})
file(READ "${TRABAJO}/otro/barrido.csv" otro)
if(NOT solo STREQUAL otro)
  message(FATAL_ERROR "the others read their own scenario:\n${otro}")
endif()

# The others given other data files (one byte changed) or none at all.
get_filename_component(carpeta_cli "${ALBOR_CLI}" DIRECTORY)
foreach(archivo adatos ModeloKT.txt rn01.dat mat12.dat)
  file(COPY "${carpeta_cli}/${archivo}" DESTINATION "${TRABAJO}/datos-otros")
endforeach()
file(APPEND "${TRABAJO}/datos-otros/mat12.dat" " ")
foreach(otros datos-otros datos-vacios)
  file(REMOVE "${TRABAJO}/mpi/barrido.csv")
  correr_con_limite(${mpirun} -np 1 "${ALBOR_CLI}" barrido "${TRABAJO}/mpi/base.esc" ${variar}
                    : -np 2 "${ALBOR_CLI}" barrido "${TRABAJO}/mpi/base.esc" ${variar}
                      --datos "${TRABAJO}/${otros}")
  if(estado EQUAL 0 OR NOT estado MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${otros}: salió con ${estado}, se esperaba una falla\n${salida}\n${errores}")
  endif()
  foreach(p 1 2)
    set(patron "albor-cli: proceso ${p} de 3: los archivos de datos de "
               "${TRABAJO}/${otros} no son los del proceso 0")
    string(CONCAT patron ${patron})
    string(FIND "${errores}" "${patron}" donde)
    if(donde EQUAL -1)
      message(FATAL_ERROR "${otros}: process ${p} not named:\n${errores}")
    endif()
  endforeach()
  if(EXISTS "${TRABAJO}/mpi/barrido.csv" OR errores MATCHES "casos")
    message(FATAL_ERROR "${otros}: a case ran:\n${salida}\n${errores}")
  endif()
endforeach()
file(REMOVE_RECURSE "${TRABAJO}")
