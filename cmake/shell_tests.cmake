# The shell's tests exercise the shell library itself (and compress their own
# fixtures with Brotli).
if(TARGET test_shell)
  target_link_libraries(test_shell PRIVATE kestrovane_shell PkgConfig::BROTLI)
endif()
