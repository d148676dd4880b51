# Read by cpack for each generator. The .deb packages install under /usr, and
# scene.pc names the configured prefix: the two must agree.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_SCENE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The .deb packages need a build configured with CMAKE_INSTALL_PREFIX=/usr "
    "(as the native preset is), not ${CPACK_SCENE_INSTALL_PREFIX}")
endif()
