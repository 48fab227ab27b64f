# Runs at install time, so that the entry's Exec follows the prefix given to
# `cmake --install --prefix`, not the one of the configure step.
set(Exec "${CMAKE_INSTALL_PREFIX}/${TARVIN_INSTALL_BINDIR}/tarvin")
# Quoted as an Exec argument, then escaped once more as a string value.
string(REPLACE "\\" "\\\\" Exec "${Exec}")
string(REPLACE "\"" "\\\"" Exec "${Exec}")
string(REPLACE "`" "\\`" Exec "${Exec}")
string(REPLACE "$" "\\$" Exec "${Exec}")
string(REPLACE "%" "%%" Exec "${Exec}")
string(REPLACE "\\" "\\\\" Exec "${Exec}")
set(TARVIN_EXEC "\"${Exec}\"")
configure_file("${TARVIN_DESKTOP_TEMPLATE}" "${TARVIN_DESKTOP_FILE}" @ONLY)
file(INSTALL "${TARVIN_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${TARVIN_INSTALL_DATADIR}/applications")
