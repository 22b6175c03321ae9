# Builds the Debian package into a temporary folder and checks that it holds
# the programs, their data, the menu entry and the icon, and that it declares
# its dependencies.
include(${CMAKE_CURRENT_LIST_DIR}/comun.cmake)
albor_carpeta_temporal(salida albor-paquete)

execute_process(COMMAND cpack --config "${CARPETA_COMPILACION}/CPackConfig.cmake" -G DEB -B "${salida}"
                RESULT_VARIABLE estado OUTPUT_VARIABLE registro ERROR_VARIABLE registro)
file(GLOB paquetes "${salida}/albor_${VERSION}_*.deb")
list(LENGTH paquetes cuantos)
if(NOT estado EQUAL 0 OR NOT cuantos EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB falló (${estado}, ${cuantos} paquetes): ${registro}")
endif()

execute_process(COMMAND dpkg-deb -c "${paquetes}" OUTPUT_VARIABLE contenido RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c falló con ${estado}")
endif()
set(faltan)
foreach(archivo IN LISTS ALBOR_INSTALADOS)
  string(FIND "${contenido}" " ./usr/${archivo}\n" posicion)
  if(posicion EQUAL -1)
    list(APPEND faltan /usr/${archivo})
  endif()
endforeach()
if(faltan)
  message(FATAL_ERROR "faltan en el paquete: ${faltan}\n${contenido}")
endif()

execute_process(COMMAND dpkg-deb -f "${paquetes}" Package Depends OUTPUT_VARIABLE campos)
# Found by dpkg-shlibdeps: Qt, Qt WebEngine's helper process, the C library;
# with MPI, OpenMPI through the sweep's module.
set(patrones "Package: albor\n" "Depends: [^\n]*libqt6widgets6" "Depends: [^\n]*libqt6webenginecore6-bin"
             "Depends: [^\n]*libc6")
if(MODULO_MPI)
  list(APPEND patrones "Depends: [^\n]*libopenmpi")
endif()
foreach(patron IN LISTS patrones)
  if(NOT campos MATCHES "${patron}")
    message(FATAL_ERROR "el paquete no declara ${patron}:\n${campos}")
  endif()
endforeach()
message(STATUS "${campos}")

file(REMOVE_RECURSE "${salida}")
