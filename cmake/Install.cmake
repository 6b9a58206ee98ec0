# Both programs, and the files the window opens beside them: the language
# files, the help page and the animation go to share/undelvo, where the
# programs look for them once installed (../share/undelvo from bin/).
install(TARGETS undelvo undelvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compiler's
# version notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program undelvo undelvo-cli)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()
install(FILES ${UNDELVO_LANG_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/undelvo)
install(DIRECTORY ${UNDELVO_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/undelvo)

# Man pages, compressed as man-db and Debian's policy expect (-n: no name or
# time stamp inside, so the package's bytes do not change from build to build).
foreach(page undelvo.1 undelvo-cli.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/docs/man/${page}' > '${CMAKE_BINARY_DIR}/man/${page}.gz'"
                     DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page} VERBATIM)
  list(APPEND UNDELVO_MAN_GZ ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(undelvo_man_pages ALL DEPENDS ${UNDELVO_MAN_GZ})
install(FILES ${UNDELVO_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Desktop integration under the reverse-DNS id: the menu entry, the AppStream
# metainfo (software centres) and the icon in the hicolor theme.
set(UNDELVO_APP_ID com.morrowvane.Undelvo)
set(UNDELVO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(UNDELVO_HOMEPAGE "" CACHE STRING
    "Web address of the project, for the package's Homepage and the metainfo; left out when empty")
# The README's pictures (docs/window-*.png) as the metainfo's screenshots.
# AppStream takes only web addresses, and the project publishes its pictures
# nowhere yet: the default is a placeholder under the reserved .example domain.
set(UNDELVO_SCREENSHOT_URL "https://undelvo.example/docs" CACHE STRING
    "Web folder that holds docs/window-quick-scan.png and docs/window-advanced-scan.png")
set(UNDELVO_METAINFO_URLS "")
if(UNDELVO_HOMEPAGE)
  set(UNDELVO_METAINFO_URLS "  <url type=\"homepage\">${UNDELVO_HOMEPAGE}</url>")
endif()
configure_file(${UNDELVO_PACKAGING_DIR}/${UNDELVO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${UNDELVO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${UNDELVO_PACKAGING_DIR}/${UNDELVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${UNDELVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${UNDELVO_PACKAGING_DIR}/icons/scalable/${UNDELVO_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${UNDELVO_PACKAGING_DIR}/icons/48x48/${UNDELVO_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# The copyright statement and the changelog, in share/doc/undelvo as Debian
# keeps them (CMAKE_INSTALL_DOCDIR would say share/doc/Undelvo).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND sh -c "gzip -9nc '${UNDELVO_PACKAGING_DIR}/changelog' > '${CMAKE_BINARY_DIR}/packaging/changelog.gz'"
                   DEPENDS ${UNDELVO_PACKAGING_DIR}/changelog VERBATIM)
add_custom_target(undelvo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${UNDELVO_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/undelvo)

if(UNDELVO_TESTS)
  # cmake --install into a scratch DESTDIR, then the installed programs, their
  # data files and the desktop files are checked outside the build tree.
  add_test(NAME install_layout
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed-layout.sh
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES TIMEOUT 120)
endif()

# The Debian package: cpack -G DEB in a build folder of its own (scripts/package).
set(UNDELVO_PACKAGE_MAINTAINER "Undelvo maintainers <maintainers@users.noreply.c-seed-c210c7c6.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME undelvo)
set(CPACK_PACKAGE_VENDOR Morrowvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "undelete tool for FAT and NTFS volumes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Undelvo finds the files that were deleted from FAT16, FAT32 and NTFS volumes\n\
(USB sticks, memory cards, Windows partitions and disk images) and restores\n\
the ones chosen into a folder. It reads a volume raw and read-only: nothing is\n\
written to a scanned drive.\n\
\n\
This package holds the desktop program (undelvo, Qt) and its command-line\n\
twin (undelvo-cli), which lists drives, scans, restores and previews found\n\
files, with JSON output for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${UNDELVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(UNDELVO_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${UNDELVO_HOMEPAGE}")
endif()
# Libraries from the programs' own links (dpkg-shlibdeps), plus what no link
# shows: Qt loads its platform plugins (xcb, wayland) at run time, and the
# window asks udisks2 for read access to drives.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udisks2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
