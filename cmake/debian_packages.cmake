# The .deb packages, one per install component, as Debian lays out a library:
#   library     -> libscene1:    libscene.so.1, named after its soname;
#   development -> libscene-dev: the header, the libscene.so link, the CMake
#                                package and the pkg-config file;
#   programs    -> scene:        drive and scene, the stand-in runtime, the
#                                manual pages and drive's bash completion;
#   libretro    -> libretro-scene: the libretro core, with the files the
#                                frontends read (named as Debian names cores).
# Each carries the licence (debian/copyright), a changelog and, where a
# lintian tag is wrong for it, an override with its reason. The .tar.gz is
# not split: it holds the same files as the three packages together.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(scene_deb_components library development programs)
if(SCENE_BUILD_LIBRETRO)
  list(APPEND scene_deb_components libretro)
endif()
set(CPACK_COMPONENTS_ALL ${scene_deb_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_SCENE_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)
# Each package's own first description line is its summary. CPackDeb puts a
# shared summary before it unless that is CPack's default one, so it is.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE scene)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies as dpkg-shlibdeps finds them in the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${SCENE_STAND_IN_RUNTIME_DIR})
set(scene_deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libscene1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Up to 1.0.0, one package named scene held everything: upgrading from it
# moves the library and the development files into their own packages.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_BREAKS "scene (<< 1.0.0-1)")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_REPLACES "scene (<< 1.0.0-1)")
# Plain lines and empty ones between paragraphs: CPackDeb indents them and
# marks the empty ones as Debian's control format asks.
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "retro driving scene renderer - shared library
DrawFrame paints a 160 x 96 retro driving scene (sunset sky, banded sun,
skyline, a road with striped kerbs and a scrolling centre line, and a car
the caller steers) into a buffer of RGB bytes the caller owns.

The library exports DrawFrame and nothing else, and needs nothing from
outside itself, not even the C library.")
# The triggers file refreshes the library cache, in place of ldconfig calls
# in maintainer scripts: the packages ship none (see
# deb_without_maintainer_scripts.cmake).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
  ${debian_dir}/libscene1/triggers ${debian_dir}/libscene1/shlibs ${debian_dir}/libscene1/symbols)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libscene-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libscene1 (= ${scene_deb_version})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "scene (<< 1.0.0-1)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "scene (<< 1.0.0-1)")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "retro driving scene renderer - development files
DrawFrame paints a 160 x 96 retro driving scene into a buffer of RGB bytes
the caller owns.

This package holds what building against the library needs: the C header
scene/scene.h, the libscene.so link, a CMake package (find_package(scene)),
a pkg-config file (scene.pc) and the manual page DrawFrame(3).")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME scene)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libscene1 (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "retro driving scene renderer - programs
DrawFrame paints a 160 x 96 retro driving scene into a buffer of RGB bytes.

drive records the scene as PNG, animated GIF or raw RGB, writes a page that
drives it in a browser, and plays it in a terminal or a window, steered
with the arrow keys.

scene is the process entry: it ends with the device type the game runtime
reports as its exit status; a stand-in runtime, off the library path,
answers for machines without one.")

set(CPACK_DEBIAN_LIBRETRO_PACKAGE_NAME libretro-scene)
set(CPACK_DEBIAN_LIBRETRO_PACKAGE_SECTION games)
set(CPACK_DEBIAN_LIBRETRO_PACKAGE_SUGGESTS "retroarch | gnome-games-app")
set(CPACK_DEBIAN_LIBRETRO_DESCRIPTION "retro driving scene renderer - libretro core
A 160 x 96 retro driving scene at 30 frames a second, to play in libretro
frontends such as RetroArch and GNOME Games: a sunset sky, a banded sun, a
skyline and a road with a car steered with the d-pad or the left stick.

The core starts without content. Its save states hold the frame and the
car's column, so the frontend's rewind, run-ahead and netplay work.")

# The licence and the changelog in every package, where Debian looks for them.
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${debian_dir}/changelog > ${changelog_gz}
  DEPENDS ${debian_dir}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
foreach(component ${scene_deb_components})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${debian_dir}/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${debian_dir}/libscene1.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libscene1 COMPONENT library)
install(FILES ${debian_dir}/scene.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME scene COMPONENT programs)

# Stripping keeps the .comment section (compiler versions from the C runtime's
# start files); nothing reads it, so it goes before the files are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_comment_sections.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_without_maintainer_scripts.cmake)
