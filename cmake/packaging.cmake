# Packages made by CPack from an installation:
#   windows preset: a zip with scene.exe, drive.exe, scene.h, the stand-in
#                   runtime in a folder of its own, the licence and READMEs
#                   for Windows users, text files with CRLF line endings;
#   native preset:  one `cpack -G DEB` run makes three .deb packages, one per
#                   install component (see cmake/debian_packages.cmake), and
#                   the .tar.gz holds all of them as one tree.
set(CPACK_PACKAGE_NAME scene)
set(CPACK_PACKAGE_VENDOR "The scene developers")
set(CPACK_PACKAGE_CONTACT "The scene developers <scene@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_FILE_NAME scene-${PROJECT_VERSION}-windows-x64)
  # Windows users read text files in Notepad and its like: CRLF line endings.
  set(windows_text_dir ${PROJECT_BINARY_DIR}/packaging/windows)
  foreach(text packaging/windows/README.txt packaging/windows/stand-in-runtime-README.txt scene/scene.h)
    get_filename_component(name ${text} NAME)
    configure_file(${PROJECT_SOURCE_DIR}/${text} ${windows_text_dir}/${name} @ONLY NEWLINE_STYLE CRLF)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_text_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${windows_text_dir}/scene.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scene)
  install(FILES ${windows_text_dir}/README.txt ${windows_text_dir}/LICENSE.txt DESTINATION .)
  install(TARGETS scene_xgameruntime RUNTIME DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR})
  install(FILES ${windows_text_dir}/stand-in-runtime-README.txt
    DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR} RENAME README.txt)
else()
  include(${PROJECT_SOURCE_DIR}/cmake/hardening.cmake)
  include(${PROJECT_SOURCE_DIR}/cmake/manuals.cmake)
  include(${PROJECT_SOURCE_DIR}/cmake/debian_packages.cmake)
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME scene-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/stand-in-runtime-README
    DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR} RENAME README COMPONENT programs)
endif()

include(CPack)
