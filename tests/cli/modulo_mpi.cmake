# albor-cli under mpirun without its MPI module: a copy of the program with
# no module beside it or in its install, and one beside a file that is not a
# library. Process 0 names the file and the loader's reason and exits 1;
# the others exit 1 without a word. The launcher's variables stand in for
# mpirun, which never gets as far as a sweep here: Open MPI's, those of a
# PMI launcher (MPICH, Intel MPI, Slurm), PMIx's and Hydra's local count,
# which tells no rank (so that process speaks).
# -DALBOR_CLI=... -DMODULO=<module file name> -DINSTALADO=<module folder
# relative to the program's> -DTRABAJO=<scratch folder>
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}/sin/bin" "${TRABAJO}/roto/bin")
foreach(caso sin roto)
  file(COPY "${ALBOR_CLI}" DESTINATION "${TRABAJO}/${caso}/bin")
endforeach()
file(WRITE "${TRABAJO}/roto/bin/${MODULO}" "no es una biblioteca\n")
set(instalado "${TRABAJO}/sin/bin/${INSTALADO}/${MODULO}")
cmake_path(NORMAL_PATH instalado)

set(habla "no se pudo cargar el módulo de barrido MPI")
# folder|the launcher's variables, "," between them|what its standard error must match
set(casos
    "sin|OMPI_COMM_WORLD_SIZE=2,OMPI_COMM_WORLD_RANK=0|${habla} ${instalado}: .+"
    "roto|OMPI_COMM_WORLD_SIZE=2,OMPI_COMM_WORLD_RANK=0|${habla} ${TRABAJO}/roto/bin/${MODULO}: .+"
    "sin|OMPI_COMM_WORLD_SIZE=2,OMPI_COMM_WORLD_RANK=1|^$"
    "roto|OMPI_COMM_WORLD_SIZE=2,OMPI_COMM_WORLD_RANK=1|^$"
    "sin|PMI_SIZE=4,PMI_RANK=0|${habla} ${instalado}: .+"
    "sin|PMI_SIZE=4,PMI_RANK=3|^$"
    "sin|PMIX_RANK=2|^$"
    "sin|MPI_LOCALNRANKS=2|${habla} ${instalado}: .+")
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" caso "${caso}")
  list(GET caso 0 carpeta)
  list(GET caso 1 variables)
  list(GET caso 2 patron)
  string(REPLACE "," ";" variables "${variables}")
  set(rango "${variables}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${variables}
                          "${TRABAJO}/${carpeta}/bin/albor-cli" barrido no-hace-falta.esc
                          --variar NPaneles=1:2
                  RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(NOT estado EQUAL 1 OR NOT errores MATCHES "${patron}" OR NOT salida STREQUAL "")
    message(FATAL_ERROR "${carpeta}, proceso ${rango}: salió con ${estado}, se esperaba 1 y "
                        "\"${patron}\"\n${salida}\n${errores}")
  endif()
endforeach()
file(REMOVE_RECURSE "${TRABAJO}")
