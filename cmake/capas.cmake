# Each library exports an include root holding its own headers only: a
# folder of the build tree with one link, named as the library's headers are
# included ("numeric", "ui/web"), to the library's source folder. A file can
# then include only the modules its target links, so an include that goes up
# the layers fails to compile.
#   albor_raiz_publica(albor_numeric numeric)
function(albor_raiz_publica objetivo modulo)
  set(raiz ${CMAKE_BINARY_DIR}/raices/${objetivo})
  cmake_path(GET modulo PARENT_PATH padre)
  file(MAKE_DIRECTORY ${raiz}/${padre})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${raiz}/${modulo} SYMBOLIC)
  target_include_directories(${objetivo} PUBLIC ${raiz})
endfunction()
