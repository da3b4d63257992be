# The shell's tests exercise the shell library itself, compress their own
# fixtures with Brotli and serve pages from 127.0.0.1.
if(TARGET test_shell)
  pkg_check_modules(KESTROVANE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(test_shell PRIVATE kestrovane_shell PkgConfig::BROTLI PkgConfig::KESTROVANE_HTTPLIB)
endif()
