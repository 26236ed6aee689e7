# What `cmake --install` puts in place (GNUInstallDirs) and the Debian package `cpack -G DEB`
# makes of it. Included from the top CMakeLists.txt.

set(KORANDEL_HOMEPAGE "https://example.org/korandel" CACHE STRING
    "Where the game is published: the AppStream page and its screenshot point there")
set(KORANDEL_RELEASE_DATE "2026-12-26" CACHE STRING "The date of this version's release")
set(KORANDEL_APPSTREAM_ID "org.korandel.Korandel")
set(KORANDEL_CONTACT "KORANDEL team <korandel@example.org>" CACHE STRING
    "The package's maintainer")

set(korandel_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(korandel_made ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${korandel_made})

# The icon, drawn by make-icon from the game's palette; the manual pages, made by make-man from
# the README.
set(icons ${korandel_made}/korandel-48.png ${korandel_made}/korandel-128.png
          ${korandel_made}/korandel-256.png ${korandel_made}/korandel.svg)
add_custom_command(OUTPUT ${icons} COMMAND make-icon ${korandel_made} DEPENDS make-icon
                   COMMENT "Drawing the icon" VERBATIM)
# Manual pages and the changelog are installed compressed, as Debian's policy asks (gzip -n:
# no name or time in the file, so that the same sources make the same package).
set(man_pages ${korandel_made}/korandel.6.gz ${korandel_made}/korandel-sim.6.gz)
add_custom_command(OUTPUT ${man_pages}
                   COMMAND make-man ${CMAKE_SOURCE_DIR}/README.md ${korandel_made} ${PROJECT_VERSION}
                   COMMAND gzip -9nf ${korandel_made}/korandel.6 ${korandel_made}/korandel-sim.6
                   DEPENDS make-man ${CMAKE_SOURCE_DIR}/README.md
                   COMMENT "Making the manual pages" VERBATIM)
string(TIMESTAMP KORANDEL_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
if(KORANDEL_RELEASE_DATE MATCHES "^([0-9]+)-([0-9]+)-([0-9]+)$")
  # The release's own date, so that the changelog does not change with the day of the build.
  execute_process(COMMAND date -u -R -d "${KORANDEL_RELEASE_DATE}"
                  OUTPUT_VARIABLE KORANDEL_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
configure_file(${korandel_packaging}/changelog.in ${korandel_made}/changelog @ONLY)
add_custom_command(OUTPUT ${korandel_made}/changelog.gz
                   COMMAND gzip -9nkf ${korandel_made}/changelog
                   DEPENDS ${korandel_made}/changelog VERBATIM)
add_custom_target(korandel_packaging ALL DEPENDS ${icons} ${man_pages}
                                                 ${korandel_made}/changelog.gz)
configure_file(${korandel_packaging}/korandel.metainfo.xml.in
               ${korandel_made}/${KORANDEL_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS korandel korandel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(shipped HEADFIL1.TXT HELPFIL1.TXT SCRNHELP.TXT tabheads.txt parmfile.txt destin.txt
            histhis.bin decisions-template.csv)
list(TRANSFORM shipped PREPEND ${CMAKE_SOURCE_DIR}/data/)
install(FILES ${shipped} DESTINATION ${CMAKE_INSTALL_DATADIR}/korandel)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/scenarios DESTINATION ${CMAKE_INSTALL_DATADIR}/korandel
        FILES_MATCHING PATTERN "*.txt")
install(FILES ${korandel_packaging}/korandel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${korandel_made}/korandel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME korandel.png)
endforeach()
install(FILES ${korandel_made}/korandel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${korandel_made}/${KORANDEL_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${korandel_packaging}/korandel-sim.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME korandel-sim)
# The completion of the game's own options lives in the same file, which bash-completion loads
# for the command of its name: a link under the game's name loads it for korandel too.
install(CODE "file(CREATE_LINK korandel-sim
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions/korandel\"
  SYMBOLIC)")
install(FILES ${korandel_packaging}/copyright ${korandel_made}/changelog.gz
              ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/MANUAL.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(KORANDEL_STATIC_SIM)
  install(FILES ${korandel_packaging}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korandel)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORANDEL_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation game of an agricultural economy")
# The long description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION
    "The player is the government of a small country: year after year they set\nprices, farm input, imports, exports, stock releases and transfers, and\nfollow the economy through published statistics with their measurement\nerrors and lags. The batch runner korandel-sim plays years without a\nscreen, for players and teachers who compare policies.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section education: a package of section games keeps its programs in /usr/games, and these
# are in /usr/bin; the game is played in classes, korandel-sim is for teachers.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORANDEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr, whatever prefix `cmake --install` uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
