# cmake -DPAGE_DIR=web -DMODULE=scene.wasm -DOUTPUT=drive.html -P inline_page.cmake
# Writes the page with its style sheet, its script and the module (base64) in
# place of the links to them, so it runs from file:// with no request at all.
file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/style.css style)
file(READ ${PAGE_DIR}/drive.js script)
# The script's one import, the GIF encoder, goes in its place, its exports
# made plain declarations: one module with no request.
file(READ ${PAGE_DIR}/gif_encoder.js encoder)
string(REGEX REPLACE "(^|\n)export " "\\1" encoder "${encoder}")
set(encoder_import [[import { encodeGif } from './gif_encoder.js';]])
string(FIND "${script}" "${encoder_import}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "drive.js no longer has ${encoder_import}")
endif()
string(REPLACE "${encoder_import}" "${encoder}" script "${script}")
execute_process(COMMAND base64 -w0 ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot encode ${MODULE}")
endif()
if(script MATCHES "</script" OR style MATCHES "</style")
  message(FATAL_ERROR "the script or style sheet closes its own element; it cannot be inlined")
endif()

set(style_link [[<link rel="stylesheet" href="style.css">]])
# The module's tag, with its error handler, which has no use once the script is inside.
string(REGEX MATCH "<script type=\"module\" src=\"drive.js\"[^\n]*</script>" script_link "${page}")
foreach(link style_link script_link)
  string(FIND "${page}" "${${link}}" at)
  if(at EQUAL -1 OR "${${link}}" STREQUAL "")
    message(FATAL_ERROR "index.html no longer has its ${link}")
  endif()
endforeach()
string(REPLACE "${style_link}" "<style>\n${style}</style>" page "${page}")
string(REPLACE "${script_link}"
  "<script type=\"application/wasm;base64\" id=\"scene-module\">${module}</script>\n<script type=\"module\">\n${script}</script>"
  page "${page}")
file(WRITE ${OUTPUT} "${page}")
