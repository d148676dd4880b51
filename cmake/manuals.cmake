# The manual pages (hand-written roff in packaging/man/, with the version
# filled in) and drive's bash completion, installed where man and
# bash-completion look: the programs' pages with the programs, the library's,
# DrawFrame(3), with the development files, with FrameBytes(3), FrameWidth(3)
# and FrameHeight(3) as links to it.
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
configure_file(${PROJECT_SOURCE_DIR}/packaging/man/DrawFrame.3 ${manual_dir}/DrawFrame.3 @ONLY)
add_custom_command(OUTPUT ${manual_dir}/DrawFrame.3.gz
  COMMAND gzip -9nc ${manual_dir}/DrawFrame.3 > ${manual_dir}/DrawFrame.3.gz
  DEPENDS ${manual_dir}/DrawFrame.3 VERBATIM)
set(library_links)
foreach(name FrameBytes FrameWidth FrameHeight)
  file(CREATE_LINK DrawFrame.3.gz ${manual_dir}/${name}.3.gz SYMBOLIC)
  list(APPEND library_links ${manual_dir}/${name}.3.gz)
endforeach()
add_custom_target(manuals ALL DEPENDS ${manuals} ${manual_dir}/DrawFrame.3.gz)
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(FILES ${manual_dir}/DrawFrame.3.gz ${library_links} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
  COMPONENT development)
if(TARGET scene_drive)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/drive
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT programs)
endif()
