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
set(man_pages ${korandel_made}/korandel.6 ${korandel_made}/korandel-sim.6)
add_custom_command(OUTPUT ${man_pages}
                   COMMAND make-man ${CMAKE_SOURCE_DIR}/README.md ${korandel_made} ${PROJECT_VERSION}
                   DEPENDS make-man ${CMAKE_SOURCE_DIR}/README.md
                   COMMENT "Making the manual pages" VERBATIM)
add_custom_target(korandel_packaging ALL DEPENDS ${icons} ${man_pages})
configure_file(${korandel_packaging}/korandel.metainfo.xml.in
               ${korandel_made}/${KORANDEL_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS korandel korandel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(shipped HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin
            decisions-template.csv)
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
install(FILES ${korandel_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORANDEL_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation game of an agricultural economy")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "simulation game of an agricultural economy\n The player is the government of a small\n country: year after year they set prices, farm input, imports, exports,\n stock releases and transfers, and follow the economy through published\n statistics with their measurement errors and lags. The batch runner\n korandel-sim plays years without a screen, to compare policies.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORANDEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr, whatever prefix `cmake --install` uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
