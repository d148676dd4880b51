# Packages made by CPack from an installation:
#   windows preset: a zip with scene.exe, drive.exe, scene.h, the stand-in
#                   runtime in a folder of its own, and READMEs for Windows users;
#   native preset:  a .deb and a .tar.gz of the same tree (library, header,
#                   CMake package, pkg-config file, drive, the scene program and
#                   the stand-in runtime).
set(CPACK_PACKAGE_NAME scene)
set(CPACK_PACKAGE_VENDOR "The scene developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "The scene developers <scene@example.org>")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME scene-${PROJECT_VERSION}-windows-x64)
  install(FILES ${PROJECT_SOURCE_DIR}/scene/scene.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scene)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
  install(TARGETS scene_xgameruntime RUNTIME DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/stand-in-runtime-README.txt
    DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR} RENAME README.txt)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME scene-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # Dependencies as dpkg-shlibdeps finds them in the programs and libraries.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${SCENE_STAND_IN_RUNTIME_DIR})
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/stand-in-runtime-README
    DESTINATION ${SCENE_STAND_IN_RUNTIME_DIR} RENAME README)
endif()

include(CPack)
