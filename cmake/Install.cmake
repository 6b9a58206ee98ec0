# Both programs, and the files the window opens beside them: the language
# files, the help page and the animation go to share/undelvo, where the
# programs look for them once installed.
install(TARGETS undelvo undelvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${UNDELVO_LANG_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/undelvo)
install(DIRECTORY ${UNDELVO_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/undelvo)
install(FILES docs/man/undelvo.1 docs/man/undelvo-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
