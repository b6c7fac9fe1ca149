# The browser build's page: index.html, index.js, index.wasm and index.data (the assets and the
# font, unpacked into the page's file system before main runs).
set(WEB ${CMAKE_SOURCE_DIR}/scripts/web)
set(TANSY_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set_target_properties(tansy PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_options(tansy PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  # SDL's audio resumes the page's sound on the first touch with these (a file: "$" names
  # survive no build tool's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB}/library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ccall\",\"cwrap\"]"
  "SHELL:--shell-file ${WEB}/shell.html" "SHELL:--pre-js ${WEB}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${TANSY_FONT}@${TANSY_FONT}")
set_property(TARGET tansy APPEND PROPERTY LINK_DEPENDS ${WEB}/shell.html ${WEB}/pre.js)
