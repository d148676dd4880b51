# Install rules for embedding the renderer: header, library, a CMake package
# (find_package(scene) -> scene::scene) and a pkg-config file (scene.pc).
# Components, for the packages: `library` is what programs load at run time,
# `development` what building against it needs.
include(CMakePackageConfigHelpers)

install(TARGETS scene EXPORT sceneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scene COMPONENT development)

set(SCENE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/scene)
install(EXPORT sceneTargets NAMESPACE scene:: DESTINATION ${SCENE_CMAKE_DIR} COMPONENT development)
# The same package in the build folder, beside sceneConfig.cmake, so that
# -Dscene_DIR=<build folder> finds this build without installing it.
export(EXPORT sceneTargets NAMESPACE scene:: FILE ${PROJECT_BINARY_DIR}/sceneTargets.cmake)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/sceneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/sceneConfig.cmake INSTALL_DESTINATION ${SCENE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/sceneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/sceneConfig.cmake ${PROJECT_BINARY_DIR}/sceneConfigVersion.cmake
  DESTINATION ${SCENE_CMAKE_DIR} COMPONENT development)

# Absolute paths under the configured prefix, so pkg-config prints them as
# they are. A tree unpacked elsewhere is used with
# `pkg-config --define-variable=prefix=DIR`: every path is made from ${prefix}.
configure_file(${PROJECT_SOURCE_DIR}/cmake/scene.pc.in ${PROJECT_BINARY_DIR}/scene.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/scene.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
