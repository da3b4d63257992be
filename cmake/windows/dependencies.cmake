# What the Windows build links, in place of the Linux packages:
#   - the header-only libraries of the Debian packages the Linux build uses
#     (nlohmann-json, Asio), reached through a folder of links to just those
#     headers, so the host's C library headers stay out of sight;
#   - libcurl built for Windows from the Debian source by build-curl.sh
#     (KESTROVANE_WINDOWS_CURL_DIR, the prefix it printed);
#   - for the tests' servers, cpp-httplib's single header from the Debian
#     source, by fetch-httplib.sh (KESTROVANE_WINDOWS_HTTPLIB_DIR);
#   - GoogleTest built from the sources Debian ships.
# libsodium and GIO serve only the Linux platform layer and are not used.

set(KESTROVANE_WINDOWS_CURL_DIR "" CACHE PATH "Prefix of libcurl built for Windows (cmake/windows/build-curl.sh)")
if(NOT KESTROVANE_WINDOWS_CURL_DIR OR NOT EXISTS "${KESTROVANE_WINDOWS_CURL_DIR}/.complete")
  message(FATAL_ERROR "KESTROVANE_WINDOWS_CURL_DIR must name the prefix printed by cmake/windows/build-curl.sh")
endif()

set(KESTROVANE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KESTROVANE_HOST_HEADERS})
foreach(header IN ITEMS nlohmann asio asio.hpp)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${header} ${KESTROVANE_HOST_HEADERS}/${header} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${KESTROVANE_HOST_HEADERS})

# Asio's sockets and the test servers' need Winsock.
add_library(kestrovane_windows_system INTERFACE)
target_include_directories(kestrovane_windows_system SYSTEM INTERFACE ${KESTROVANE_HOST_HEADERS})
target_compile_definitions(kestrovane_windows_system INTERFACE _WIN32_WINNT=0x0A00 NOMINMAX)
target_link_libraries(kestrovane_windows_system INTERFACE ws2_32 mswsock crypt32 shell32 ole32)

find_package(CURL CONFIG REQUIRED PATHS ${KESTROVANE_WINDOWS_CURL_DIR} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET CURL::libcurl)
  message(FATAL_ERROR "libcurl in ${KESTROVANE_WINDOWS_CURL_DIR} has no CURL::libcurl target")
endif()

if(KESTROVANE_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest, GTest::gmock and so on itself.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(KESTROVANE_WINDOWS_HTTPLIB_DIR "" CACHE PATH "Prefix of cpp-httplib's single header (cmake/windows/fetch-httplib.sh)")
  if(NOT EXISTS "${KESTROVANE_WINDOWS_HTTPLIB_DIR}/.complete")
    message(FATAL_ERROR "KESTROVANE_WINDOWS_HTTPLIB_DIR must name the prefix printed by cmake/windows/fetch-httplib.sh")
  endif()
  add_library(kestrovane_httplib INTERFACE)
  target_include_directories(kestrovane_httplib SYSTEM INTERFACE ${KESTROVANE_WINDOWS_HTTPLIB_DIR}/include)
  target_link_libraries(kestrovane_httplib INTERFACE kestrovane_windows_system)
  add_library(PkgConfig::HTTPLIB ALIAS kestrovane_httplib)
endif()
