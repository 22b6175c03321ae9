# The Debian package: cpack -G DEB in the build folder writes albor_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME albor)
set(CPACK_PACKAGE_VENDOR "Albor")
set(CPACK_PACKAGE_CONTACT "Equipo de Albor <albor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "simulador de sistemas fotovoltaicos autónomos / stand-alone photovoltaic system simulator")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Albor dimensiona sistemas fotovoltaicos autónomos (paneles, banco de
baterías y carga, sin red): simula hora a hora muchos años sintéticos de sol
y estima los días al año sin servicio, la energía solar desperdiciada y la
vida de las baterías. Incluye el programa de escritorio albor y el
ejecutor de línea de órdenes albor-cli.
.
Albor sizes stand-alone photovoltaic systems (panels, battery bank and load,
no grid): it simulates many synthetic years of sunshine hour by hour and
estimates the days a year the load goes unserved, the wasted solar energy
and the battery life. It ships the desktop program albor and the
command-line runner albor-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The packages of the shared libraries the programs link, found by
# dpkg-shlibdeps; Qt WebEngine's library declares its helper process
# (libqt6webenginecore6-bin), without which the help and map viewer cannot
# open, so that one comes along.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The load dialog exchanges its tables with a spreadsheet application; the
# help opens the manual in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc, xdg-utils")
include(CPack)
