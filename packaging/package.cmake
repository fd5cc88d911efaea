# An installed Velmora and its Debian package: the program in bin/, its assets in
# share/velmora/assets (found relative to the program), the desktop entry, the icon in the
# hicolor theme, the AppStream metainfo, the man page and the bash and zsh completion (written
# by the program itself from its command-line definitions, so they cannot drift from it), and
# the copyright file. `cpack -G DEB` in the build folder makes velmora_VERSION_ARCH.deb.

set(VELMORA_HOMEPAGE "https://velmora.org" CACHE STRING "Home page named by the metainfo")
set(VELMORA_MAINTAINER "The Velmora developers <maintainers@velmora.org>"
  CACHE STRING "Maintainer of the Debian package")
set(VELMORA_RELEASE_DATE "2027-01-03")  # of the version in project()
set(VELMORA_APP_ID org.velmora.Velmora)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/assets)

# The man page and the completion.
set(VELMORA_DOCS ${CMAKE_BINARY_DIR}/docs)
add_custom_command(OUTPUT ${VELMORA_DOCS}/velmora.1.gz ${VELMORA_DOCS}/velmora.bash
    ${VELMORA_DOCS}/_velmora
  COMMAND velmora --write-docs ${VELMORA_DOCS}
  COMMAND gzip -9nf ${VELMORA_DOCS}/velmora.1
  DEPENDS velmora
  COMMENT "Writing the man page and the shell completion of velmora")
add_custom_target(velmora_docs ALL DEPENDS ${VELMORA_DOCS}/velmora.1.gz ${VELMORA_DOCS}/changelog.gz)
install(FILES ${VELMORA_DOCS}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELMORA_DOCS}/velmora.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME velmora)
install(FILES ${VELMORA_DOCS}/_velmora DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# The desktop: menu entry, icon, metainfo.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VELMORA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB VELMORA_ICON_SIZES LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets/icons
  ${CMAKE_SOURCE_DIR}/assets/icons/*x*)
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}/velmora.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/velmora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${VELMORA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file: Velmora's own, then the shipped fonts' licence.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
file(READ ${CMAKE_SOURCE_DIR}/assets/Resources/fonts/LICENSE-DejaVu.txt VELMORA_FONT_LICENCE)
string(FIND "${VELMORA_FONT_LICENCE}" "Files: *" VELMORA_FONT_FILES)
string(SUBSTRING "${VELMORA_FONT_LICENCE}" ${VELMORA_FONT_FILES} -1 VELMORA_FONT_LICENCE)
string(REPLACE "Files: *" "Files: assets/Resources/fonts/*" VELMORA_FONT_LICENCE
  "${VELMORA_FONT_LICENCE}")
# Debian's own packaging of the fonts is not part of this package.
string(FIND "${VELMORA_FONT_LICENCE}" "\nFiles: debian/" VELMORA_FONT_PACKAGING)
string(SUBSTRING "${VELMORA_FONT_LICENCE}" 0 ${VELMORA_FONT_PACKAGING} VELMORA_FONT_LICENCE)
file(APPEND ${CMAKE_BINARY_DIR}/copyright "${VELMORA_FONT_LICENCE}\n")
# The changelog of this version.
execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE VELMORA_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${VELMORA_DOCS}/changelog @ONLY)
add_custom_command(OUTPUT ${VELMORA_DOCS}/changelog.gz
  COMMAND gzip -9nkf ${VELMORA_DOCS}/changelog
  DEPENDS ${VELMORA_DOCS}/changelog)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${VELMORA_DOCS}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for roll-and-move board games")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora plays roll-and-move board games whose games are pure data: throw the
die, walk a token along the board's points and be the first at the final
point. Up to four seats share one device, each a person or the computer, in
Classic or Modern rules, in Russian and English. Games come with the program,
from game servers, or are played with other devices over the local network.
.
nginx and php-fpm are only needed by 'velmora serve', which serves a game
server tree on this machine.")
# Not "games": that section is for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nginx, php-fpm, php-sqlite3")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
