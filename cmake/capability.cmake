# The main window's capability, resolved while the program is built: the
# facilities' permission manifests (src/shell/gtk/facility_*.manifest.json) and
# the grants of config/capabilities/main.json go through resolve_capability,
# whose two documents the file set embeds. A grant that names nothing fails
# the build here.

# Manifests, grants and their resolution: plain code, shared by the shell and the tool.
add_library(kestrovane_capability STATIC
  ${CMAKE_SOURCE_DIR}/src/shell/capability.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/label_pattern.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/manifest.cpp)
target_link_libraries(kestrovane_capability PUBLIC kestrovane_core)

# A build tool, never shipped.
add_executable(kestrovane_resolve_capability ${CMAKE_SOURCE_DIR}/src/shell/tools/resolve_capability.cpp)
target_link_libraries(kestrovane_resolve_capability PRIVATE kestrovane_capability)

file(GLOB KESTROVANE_MANIFESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/gtk/facility_*.manifest.json)
set(KESTROVANE_GRANTS_DOCUMENT ${CMAKE_SOURCE_DIR}/config/capabilities/main.json)
set(KESTROVANE_CAPABILITY_DOCUMENT ${CMAKE_BINARY_DIR}/generated/config/capability.json)
set(KESTROVANE_MANIFESTS_DOCUMENT ${CMAKE_BINARY_DIR}/generated/config/manifests.json)
add_custom_command(
  OUTPUT ${KESTROVANE_CAPABILITY_DOCUMENT} ${KESTROVANE_MANIFESTS_DOCUMENT}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:kestrovane_resolve_capability> --grants ${KESTROVANE_GRANTS_DOCUMENT}
          --out-capability ${KESTROVANE_CAPABILITY_DOCUMENT} --out-manifests ${KESTROVANE_MANIFESTS_DOCUMENT}
          ${KESTROVANE_MANIFESTS}
  DEPENDS kestrovane_resolve_capability ${KESTROVANE_GRANTS_DOCUMENT} ${KESTROVANE_MANIFESTS}
  COMMENT "Resolving the main window's capability")
