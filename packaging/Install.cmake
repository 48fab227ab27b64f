# The layout of a Linux package: the program and its network module in a
# folder of their own under lib/, the data folders under share/, reached
# from the program's folder through links, since the program finds its data
# beside its executable (as in the build tree and in a portable copy); a link
# in bin/, a desktop entry, the icons, the manual page and the software
# centre's description make it reachable.
include(GNUInstallDirs)
# Not CMAKE_INSTALL_LIBDIR: under /usr that is the multiarch folder, which is
# for shared libraries, not for a program's private files.
set(TARVIN_INSTALL_DIR lib/tarvin)
set(TARVIN_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tarvin)
set(TARVIN_DATA_FOLDERS Data Graphics Languages ReadMe Sounds)
set(TARVIN_APP_ID example.velkor.Tarvin)
set(TARVIN_MAINTAINER "Velkor <tarvin@velkor.example>")

install(TARGETS Tarvin RUNTIME DESTINATION ${TARVIN_INSTALL_DIR})
install(TARGETS TarvinNetwork LIBRARY DESTINATION ${TARVIN_INSTALL_DIR})
foreach(folder IN LISTS TARVIN_DATA_FOLDERS)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${folder} DESTINATION ${TARVIN_DATA_INSTALL_DIR})
endforeach()
file(RELATIVE_PATH TARVIN_DATA_FROM_PROGRAM /${TARVIN_INSTALL_DIR} /${TARVIN_DATA_INSTALL_DIR})
file(RELATIVE_PATH TARVIN_PROGRAM_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${TARVIN_INSTALL_DIR}/Tarvin)
install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${TARVIN_PROGRAM_FROM_BIN}\" \"\${root}/${CMAKE_INSTALL_BINDIR}/tarvin\" SYMBOLIC)
    foreach(folder ${TARVIN_DATA_FOLDERS})
        file(CREATE_LINK \"${TARVIN_DATA_FROM_PROGRAM}/\${folder}\" \"\${root}/${TARVIN_INSTALL_DIR}/\${folder}\" SYMBOLIC)
    endforeach()")
install(CODE "
    set(TARVIN_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TARVIN_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(TARVIN_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/tarvin.desktop.in\")
    set(TARVIN_DESKTOP_FILE \"${CMAKE_BINARY_DIR}/packaging/tarvin.desktop\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/InstallDesktopEntry.cmake)

install(FILES ${CMAKE_SOURCE_DIR}/assets/Graphics/Tarvin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME tarvin.svg)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tarvin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarvin.png)
endforeach()

# The manual page and the change log, compressed as the distribution keeps them.
string(SUBSTRING "${TARVIN_RELEASE}" 0 10 TARVIN_RELEASE_DAY)
set(TARVIN_RELEASE_DATE ${TARVIN_RELEASE_DAY})
execute_process(COMMAND date -u -R -d "${TARVIN_RELEASE} UTC" OUTPUT_VARIABLE TARVIN_RELEASE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(TARVIN_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/tarvin.1.in ${TARVIN_PACKAGING_DIR}/tarvin.1 @ONLY)
configure_file(packaging/changelog.in ${TARVIN_PACKAGING_DIR}/changelog @ONLY)
configure_file(packaging/tarvin.metainfo.xml.in ${TARVIN_PACKAGING_DIR}/${TARVIN_APP_ID}.metainfo.xml @ONLY)
set(TARVIN_COMPRESSED)
foreach(name tarvin.1 changelog)
    add_custom_command(OUTPUT ${TARVIN_PACKAGING_DIR}/${name}.gz
        COMMAND gzip -9nkf ${TARVIN_PACKAGING_DIR}/${name}
        DEPENDS ${TARVIN_PACKAGING_DIR}/${name} VERBATIM)
    list(APPEND TARVIN_COMPRESSED ${TARVIN_PACKAGING_DIR}/${name}.gz)
endforeach()
add_custom_target(TarvinPackagingFiles ALL DEPENDS ${TARVIN_COMPRESSED})
install(FILES ${TARVIN_PACKAGING_DIR}/tarvin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARVIN_PACKAGING_DIR}/${TARVIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARVIN_PACKAGING_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvin)

include(packaging/Package.cmake)
