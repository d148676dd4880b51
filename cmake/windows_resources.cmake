# A version resource (product name, version, description) for a Windows
# program, and optionally its icon, compiled by windres into an object that
# is linked into the program.
#   scene_add_version_resource(TARGET "Description" [ICON file.ico])
function(scene_add_version_resource target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ICON" "")
  get_target_property(SCENE_RC_NAME ${target} OUTPUT_NAME)
  set(SCENE_RC_FILE_NAME ${SCENE_RC_NAME}.exe)
  set(SCENE_RC_DESCRIPTION "${description}")
  set(SCENE_RC_ICON "")
  if(arg_ICON)
    set(SCENE_RC_ICON "1 ICON \"${arg_ICON}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.obj)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=coff -o ${object} ${rc}
    DEPENDS ${rc} ${arg_ICON} VERBATIM)
  target_sources(${target} PRIVATE ${object})
endfunction()
