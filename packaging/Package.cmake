# `cpack -G DEB` in a build folder makes tarvin_<version>_amd64.deb of what
# the install rules lay out, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velkor)
set(CPACK_PACKAGE_CONTACT ${TARVIN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws random pairs of a question and an answer")
set(CPACK_PACKAGE_DESCRIPTION
    "Each press of Generate picks one question and one answer at random from the
program's phrase lists and shows them in two lines; the caption tells which
entry of each list was drawn. The phrase lists are plain text files, and the
program speaks English, Czech and German.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TARVIN_WEB})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules write the desktop entry with the final prefix, not with
# CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARVIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt finds its Wayland platform as a plug-in, which no linked library shows;
# the sound libraries are loaded only when a sound plays.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libcanberra0, sound-theme-freedesktop")
include(CPack)
