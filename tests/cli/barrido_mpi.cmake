# albor-cli barrido alone and under mpirun -np 3 (process 0 hands out the
# cases, two processes run them): the two barrido.csv must be byte for byte
# the same.
# -DALBOR_CLI=... -DMPIEXEC=... -DTRABAJO=<scratch folder>
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}/solo" "${TRABAJO}/mpi")

function(correr)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nsalió con ${estado}\n${salida}\n${errores}")
  endif()
  set(salida "${salida}" PARENT_SCOPE)
endfunction()

correr("${ALBOR_CLI}" nuevo "${TRABAJO}/solo/base.esc")
file(COPY "${TRABAJO}/solo/base.esc" DESTINATION "${TRABAJO}/mpi")
set(variar --variar NPaneles=1:3 --variar Capacidad=100:200:100 --anios 3)

correr("${ALBOR_CLI}" barrido "${TRABAJO}/solo/base.esc" ${variar})
# --oversubscribe: more processes than cores; --allow-run-as-root: containers.
correr("${MPIEXEC}" --oversubscribe --allow-run-as-root -np 3
       "${ALBOR_CLI}" barrido "${TRABAJO}/mpi/base.esc" ${variar})
if(NOT salida MATCHES "Barrido de 6 casos en 2 procesos MPI")
  message(FATAL_ERROR "the sweep did not run over MPI:\n${salida}")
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
file(REMOVE_RECURSE "${TRABAJO}")
