# Compiles two files with the include roots the kernel's library sees (its
# own and numeric's): one including the kernel and numeric must compile, one
# including solar, a floor above, must fail for want of that header.
string(REPLACE "|" ";" raices "${RAICES}")
set(opciones -std=c++20 -fsyntax-only)
foreach(raiz IN LISTS raices)
  list(APPEND opciones -I${raiz})
endforeach()

execute_process(COMMAND "${COMPILADOR}" ${opciones} "${FUENTES}/baja.cpp"
                RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "el núcleo no compila con sus propias capas:\n${errores}")
endif()
execute_process(COMMAND "${COMPILADOR}" ${opciones} "${FUENTES}/sube.cpp"
                RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(estado EQUAL 0 OR NOT errores MATCHES "solar/IT4.h")
  message(FATAL_ERROR "el núcleo pudo incluir solar/IT4.h (estado ${estado}):\n${errores}")
endif()
