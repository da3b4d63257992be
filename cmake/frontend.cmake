# The embedded front end: the product mark's pictures, the Vite build of
# frontend/, and the generated C++ file set (Brotli-compressed files, script
# hashes, the shell's scripts, the configuration documents and the resolved
# capability with the manifests of cmake/capability.cmake).

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The Node.js that scripts/node-env chooses, as the scripts use it: the one
# scripts/setup fetched into .node/, else the node first on PATH that meets
# engines.node with its own npm beside it. Asked at every configure, so that
# no build tree keeps a Node.js chosen before. npm and the front end's tools
# start the node first on PATH: the build puts this one's folder there.
execute_process(
  COMMAND bash -c ". \"$1/scripts/node-env\" && node_use && dirname \"$(command -v node)\"" cmake ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE KESTROVANE_NODE_BIN OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE KESTROVANE_NODE_ERROR ERROR_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE KESTROVANE_NODE_FAILED)
if(KESTROVANE_NODE_FAILED)
  message(FATAL_ERROR "${KESTROVANE_NODE_ERROR}")
endif()
set(KESTROVANE_NPM ${KESTROVANE_NODE_BIN}/npm)
message(STATUS "Front end built with the Node.js in ${KESTROVANE_NODE_BIN}")
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)

set(KESTROVANE_GENERATED ${CMAKE_BINARY_DIR}/generated)

# The origin ("scheme://host[:port]") of a service base address.
function(kestrovane_origin out address)
  if(NOT address MATCHES "^([A-Za-z][A-Za-z0-9+.-]*://[^/?#]+)")
    message(FATAL_ERROR "not a web address: ${address}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
kestrovane_origin(KESTROVANE_MARKETPLACE_ORIGIN "${KESTROVANE_MARKETPLACE_BASE}")
kestrovane_origin(KESTROVANE_MODRINTH_API_ORIGIN "${KESTROVANE_MODRINTH_API_BASE}")
set(KESTROVANE_CONFIG_DOCUMENT ${KESTROVANE_GENERATED}/config/kestrovane.conf.json)
configure_file(${CMAKE_SOURCE_DIR}/config/kestrovane.conf.json.in ${KESTROVANE_CONFIG_DOCUMENT} @ONLY)

# The product mark, drawn once: the bundle icons, the default window icon and
# the preset picture that the front end ships in its public folder.
set(KESTROVANE_ICON_DIR ${KESTROVANE_GENERATED}/icons)
set(KESTROVANE_PRESET_PICTURE ${CMAKE_SOURCE_DIR}/frontend/public/kestrovane-preset.png)
set(KESTROVANE_ICON_FILES
  ${KESTROVANE_ICON_DIR}/32x32.png ${KESTROVANE_ICON_DIR}/128x128.png ${KESTROVANE_ICON_DIR}/128x128@2x.png
  ${KESTROVANE_ICON_DIR}/icon.icns ${KESTROVANE_ICON_DIR}/icon.ico ${KESTROVANE_ICON_DIR}/window_icon.inc)
add_custom_command(
  OUTPUT ${KESTROVANE_ICON_FILES} ${KESTROVANE_PRESET_PICTURE}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/icons/draw_icons.py
          --icons ${KESTROVANE_ICON_DIR} --preset ${KESTROVANE_PRESET_PICTURE}
  DEPENDS ${CMAKE_SOURCE_DIR}/icons/draw_icons.py
  COMMENT "Drawing the icons and the preset picture")

# The front end, built by Vite into this build tree (the source tree's dist/
# stays the front end's own).
set(KESTROVANE_FRONTEND_DIST ${CMAKE_BINARY_DIR}/frontend-dist)
set(KESTROVANE_FRONTEND_STAMP ${CMAKE_BINARY_DIR}/frontend-dist.stamp)
file(GLOB_RECURSE KESTROVANE_FRONTEND_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/frontend/src/* ${CMAKE_SOURCE_DIR}/frontend/public/*)
list(APPEND KESTROVANE_FRONTEND_INPUTS
  ${CMAKE_SOURCE_DIR}/frontend/index.html ${CMAKE_SOURCE_DIR}/frontend/package.json
  ${CMAKE_SOURCE_DIR}/frontend/package-lock.json ${CMAKE_SOURCE_DIR}/frontend/vite.config.ts
  ${CMAKE_SOURCE_DIR}/frontend/tsconfig.json ${KESTROVANE_PRESET_PICTURE})
add_custom_command(
  OUTPUT ${KESTROVANE_FRONTEND_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env --modify PATH=path_list_prepend:${KESTROVANE_NODE_BIN}
          ${KESTROVANE_NPM} run --silent build -- --outDir ${KESTROVANE_FRONTEND_DIST} --emptyOutDir
  COMMAND ${CMAKE_COMMAND} -E touch ${KESTROVANE_FRONTEND_STAMP}
  DEPENDS ${KESTROVANE_FRONTEND_INPUTS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend
  COMMENT "Building the front end")

# The generator of the file set; a build tool, never shipped.
add_executable(kestrovane_embed_file_set ${CMAKE_SOURCE_DIR}/src/shell/tools/embed_file_set.cpp)
target_link_libraries(kestrovane_embed_file_set PRIVATE PkgConfig::BROTLI PkgConfig::SODIUM)

set(KESTROVANE_SHELL_SCRIPTS bridge relay link_opener)
set(KESTROVANE_SCRIPT_ARGS)
set(KESTROVANE_SCRIPT_FILES)
foreach(script ${KESTROVANE_SHELL_SCRIPTS})
  list(APPEND KESTROVANE_SCRIPT_ARGS --script ${script}=${CMAKE_SOURCE_DIR}/src/shell/scripts/${script}.js)
  list(APPEND KESTROVANE_SCRIPT_FILES ${CMAKE_SOURCE_DIR}/src/shell/scripts/${script}.js)
endforeach()
set(KESTROVANE_FILE_SET_SOURCE ${KESTROVANE_GENERATED}/shell/frontend_file_set.cpp)
add_custom_command(
  OUTPUT ${KESTROVANE_FILE_SET_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTROVANE_GENERATED}/shell
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:kestrovane_embed_file_set> --out ${KESTROVANE_FILE_SET_SOURCE}
          --dist ${KESTROVANE_FRONTEND_DIST} ${KESTROVANE_SCRIPT_ARGS}
          --text config=${KESTROVANE_CONFIG_DOCUMENT} --text capability=${KESTROVANE_CAPABILITY_DOCUMENT}
          --text manifests=${KESTROVANE_MANIFESTS_DOCUMENT}
  DEPENDS kestrovane_embed_file_set ${KESTROVANE_FRONTEND_STAMP} ${KESTROVANE_SCRIPT_FILES}
          ${KESTROVANE_CONFIG_DOCUMENT} ${KESTROVANE_CAPABILITY_DOCUMENT} ${KESTROVANE_MANIFESTS_DOCUMENT}
  COMMENT "Embedding the front end")
