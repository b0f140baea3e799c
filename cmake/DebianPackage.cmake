# The desktop game as a Debian package, made by cpack -G DEB in a build folder (scripts/package.sh):
# digitfit_VERSION_ARCH.deb with what `cmake --install` puts under /usr, its dependencies read off
# the libraries it links by dpkg-shlibdeps.
set(DIGITFIT_PACKAGE_MAINTAINER "Digit Fit developers <dev@digitfit.example.org>" CACHE STRING
  "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME digitfit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number fill-in puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Place every number of the list into the grid: numbers of three to seven
digits run across and down through slots that cross, one number is given,
and a crossing digit must agree with both. 300 levels, from the first
match of a number to its slot to chains of reasoning over crossings; no
level needs a guess.")
set(CPACK_PACKAGE_CONTACT "${DIGITFIT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(DIGITFIT_LINK_SYSTEM_FONTS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
