# The program and its data folders go together into one folder of their own,
# since the program finds its data beside its executable; a link in bin/ and a
# desktop entry with an icon make it reachable.
include(GNUInstallDirs)
set(TARVIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/tarvin)

install(TARGETS Tarvin RUNTIME DESTINATION ${TARVIN_INSTALL_DIR})
install(TARGETS TarvinNetwork LIBRARY DESTINATION ${TARVIN_INSTALL_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TARVIN_INSTALL_DIR})
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${TARVIN_INSTALL_DIR}/Tarvin\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvin\" SYMBOLIC)")
install(CODE "
    set(TARVIN_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TARVIN_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(TARVIN_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/tarvin.desktop.in\")
    set(TARVIN_DESKTOP_FILE \"${CMAKE_BINARY_DIR}/packaging/tarvin.desktop\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/InstallDesktopEntry.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tarvin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
