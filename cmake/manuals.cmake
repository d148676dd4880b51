# The manual pages (hand-written roff in packaging/man/, with the version
# filled in) and drive's bash completion, installed with the programs where
# man and bash-completion look.
set(manual_dir ${PROJECT_BINARY_DIR}/packaging/man)
set(manuals)
set(pages scene)
if(TARGET scene_drive)
  list(APPEND pages drive)
endif()
foreach(page ${pages})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page}.1 ${manual_dir}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${manual_dir}/${page}.1.gz
    COMMAND gzip -9nc ${manual_dir}/${page}.1 > ${manual_dir}/${page}.1.gz
    DEPENDS ${manual_dir}/${page}.1 VERBATIM)
  list(APPEND manuals ${manual_dir}/${page}.1.gz)
endforeach()
add_custom_target(manuals ALL DEPENDS ${manuals})
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
if(TARGET scene_drive)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/drive
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT programs)
endif()
