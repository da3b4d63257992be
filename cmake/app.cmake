# The desktop shell (src/shell: the pure parts and the GTK 3 + WebKitGTK 4.1
# layer) with the context builder, and the application: build/kestrovane, and
# build/kestrovane-e2e, the same program whose start-up also takes service
# addresses from the environment (end-to-end tests only, never shipped).

pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)

file(GLOB KESTROVANE_SHELL_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/shell/*.cpp ${CMAKE_SOURCE_DIR}/src/shell/gtk/*.cpp)
# Built into kestrovane_capability (cmake/capability.cmake).
list(FILTER KESTROVANE_SHELL_SOURCES EXCLUDE REGEX "/src/shell/(capability|label_pattern|manifest)\\.cpp$")
add_library(kestrovane_shell STATIC
  ${KESTROVANE_SHELL_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/app/context_builder.cpp
  ${KESTROVANE_FILE_SET_SOURCE}
  ${KESTROVANE_ICON_DIR}/window_icon.inc)
target_include_directories(kestrovane_shell PRIVATE ${KESTROVANE_ICON_DIR})
# Whether the main window loads the development server's pages: known to one file only.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/page_source.cpp PROPERTIES
  COMPILE_DEFINITIONS KESTROVANE_DEV_BUILD=$<BOOL:${KESTROVANE_DEV_BUILD}>)
target_link_libraries(kestrovane_shell PUBLIC kestrovane_capability kestrovane_core PkgConfig::WEBKIT PkgConfig::BROTLI)

set(KESTROVANE_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp ${CMAKE_SOURCE_DIR}/src/app/startup.cpp)
if(WIN32)
  # The program file's version block, icon group and manifest.
  configure_file(${CMAKE_SOURCE_DIR}/config/windows/kestrovane.rc.in ${KESTROVANE_GENERATED}/kestrovane.rc @ONLY)
  list(APPEND KESTROVANE_APP_SOURCES ${KESTROVANE_GENERATED}/kestrovane.rc)
endif()
add_executable(kestrovane ${KESTROVANE_APP_SOURCES})
target_link_libraries(kestrovane PRIVATE kestrovane_shell)
set_target_properties(kestrovane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(KESTROVANE_TESTS)
  add_executable(kestrovane-e2e ${KESTROVANE_APP_SOURCES})
  target_compile_definitions(kestrovane-e2e PRIVATE KESTROVANE_E2E)
  target_link_libraries(kestrovane-e2e PRIVATE kestrovane_shell kestrovane_e2e_settings)
  set_target_properties(kestrovane-e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The benchmarks' floor: a bare WebKitGTK window (bench/shell_process_bench.py).
if(KESTROVANE_TESTS)
  add_executable(shell_bare_window ${CMAKE_SOURCE_DIR}/bench/shell_bare_window.cpp)
  target_link_libraries(shell_bare_window PRIVATE PkgConfig::WEBKIT)
  set_target_properties(shell_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
