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
