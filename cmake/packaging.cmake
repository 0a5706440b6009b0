# The Debian package: `cpack -G DEB` in a build folder gives tavelo_<version>_<arch>.deb with the
# program, tavelo-report, tavelo-import, the help page, the desktop entry and the icon, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household cash ledger with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavelo records household cash income and expense, bank deposits and withdrawals, shows them by month, by category and by account, and prints every view as a fixed-width report on a printer or into a Shift_JIS text file.")
set(CPACK_PACKAGE_CONTACT "Tavelo maintainers <maintainers@tavelo.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (Qt 6.4 of Debian 12, CUPS, the C++ runtime), the platform plugin
# that opens windows, Qt's Japanese texts, and the fonts: IPA P Gothic for the windows, IPA Mincho
# and IPA Gothic for the reports, whose columns need a fixed-pitch face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libcups2, fonts-ipafont-gothic, fonts-ipafont-mincho")
# xdg-open shows the help page in the desktop's browser; without it the program's own window does.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# What Debian asks of every package beside the programs: the copyright file and the changelog,
# compressed the way dpkg does it (gzip -9n: no name, no time stamp, the same bytes every build).
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/data/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavelo)
include(CPack)
