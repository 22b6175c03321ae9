# What the install and the package tests share.

# The installed files, relative to the prefix.
set(ALBOR_INSTALADOS
    bin/albor bin/albor-cli
    share/albor/adatos share/albor/ModeloKT.txt share/albor/rn01.dat share/albor/mat12.dat
    share/albor/mapa.png share/albor/manual.html share/albor/errores.md
    share/applications/albor.desktop share/icons/hicolor/scalable/apps/albor.svg)
# -DMODULO_MPI=<the MPI sweep's module, relative to the prefix>, when built.
if(MODULO_MPI)
  list(APPEND ALBOR_INSTALADOS ${MODULO_MPI})
endif()

# Sets `variable` to a fresh empty folder under the system's temporary folder,
# outside the source and build trees.
function(albor_carpeta_temporal variable prefijo)
  set(base "$ENV{TMPDIR}")
  if(base STREQUAL "")
    set(base /tmp)
  endif()
  string(RANDOM LENGTH 10 azar)
  set(carpeta "${base}/${prefijo}-${azar}")
  file(REMOVE_RECURSE "${carpeta}")
  file(MAKE_DIRECTORY "${carpeta}")
  set(${variable} "${carpeta}" PARENT_SCOPE)
endfunction()
