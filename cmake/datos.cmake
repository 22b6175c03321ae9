# The files the programs read at run time: the four site data files the solar
# models read, the map picture the web map page shows, the user manual the
# help opens and the list of error messages the manual links to.
# CarpetaDeDatos() (engine/numeric/carpetas.h) looks for them
# beside the program first, then in the installed data folder.
set(ALBOR_ARCHIVOS_DE_DATOS
  ${PROJECT_SOURCE_DIR}/data/adatos
  ${PROJECT_SOURCE_DIR}/data/ModeloKT.txt
  ${PROJECT_SOURCE_DIR}/data/rn01.dat
  ${PROJECT_SOURCE_DIR}/data/mat12.dat
  ${PROJECT_SOURCE_DIR}/data/mapa.png
  ${PROJECT_SOURCE_DIR}/docs/manual.html
  ${PROJECT_SOURCE_DIR}/docs/errores.md)
set(ALBOR_CARPETA_DATOS_INSTALADA ${CMAKE_INSTALL_FULL_DATADIR}/albor)

install(FILES ${ALBOR_ARCHIVOS_DE_DATOS} DESTINATION ${CMAKE_INSTALL_DATADIR}/albor)

# Copies those files beside an executable after each build, so a program run
# from the build folder finds them. They count as link dependencies: editing
# one relinks the target and the copy follows.
function(albor_copiar_datos objetivo)
  set_property(TARGET ${objetivo} APPEND PROPERTY LINK_DEPENDS ${ALBOR_ARCHIVOS_DE_DATOS})
  add_custom_command(TARGET ${objetivo} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ALBOR_ARCHIVOS_DE_DATOS}
            $<TARGET_FILE_DIR:${objetivo}>
    VERBATIM)
endfunction()
