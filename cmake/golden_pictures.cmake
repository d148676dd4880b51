# The golden pictures (tests/golden/*.png, listed in tests/golden/goldens.txt),
# decoded on the build machine into raw frames that the tests of any target
# can read, cross builds and Windows included: the target
# scene_golden_pictures_raw, and the folders the tests are given.
set(SCENE_GOLDEN_LIST ${PROJECT_SOURCE_DIR}/tests/golden/goldens.txt)
set(SCENE_GOLDEN_RAW_DIR ${PROJECT_BINARY_DIR}/golden-raw)
# Where a failing comparison leaves <golden>-actual.png and <golden>-diff.png.
set(SCENE_GOLDEN_RESULTS_DIR ${PROJECT_BINARY_DIR}/golden-pictures)

if(NOT TARGET scene_golden_pictures_raw)
  # Debian's python, which has PIL (python3-pil), whatever python comes first on PATH.
  find_program(SCENE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${SCENE_GOLDEN_RAW_DIR} ${SCENE_GOLDEN_RESULTS_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SCENE_GOLDEN_LIST})
  # A golden added or removed configures again, so its decoding follows it.
  file(GLOB golden_pngs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/golden/*.png)
  file(STRINGS ${SCENE_GOLDEN_LIST} golden_lines REGEX "^[0-9]")
  set(golden_raw_files)
  foreach(line IN LISTS golden_lines)
    string(REGEX REPLACE "^.*[ \t]([^ \t]+)[ \t]*$" "\\1" name "${line}")
    set(png ${PROJECT_SOURCE_DIR}/tests/golden/${name}.png)
    set(decoder ${PROJECT_SOURCE_DIR}/tests/golden/png_to_raw.py)
    # A golden not made yet: the test says so and leaves what it drew.
    set(inputs ${decoder})
    if(EXISTS ${png})
      list(APPEND inputs ${png})
    endif()
    add_custom_command(OUTPUT ${SCENE_GOLDEN_RAW_DIR}/${name}.rgb
      COMMAND ${SCENE_PYTHON3} ${decoder} ${png} ${SCENE_GOLDEN_RAW_DIR}/${name}.rgb
      DEPENDS ${inputs} VERBATIM)
    list(APPEND golden_raw_files ${SCENE_GOLDEN_RAW_DIR}/${name}.rgb)
  endforeach()
  add_custom_target(scene_golden_pictures_raw ALL DEPENDS ${golden_raw_files})
endif()
