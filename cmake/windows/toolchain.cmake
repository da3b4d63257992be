# Cross build for 64-bit Windows with Debian's MinGW-w64, POSIX threads
# variant (std::thread and std::mutex need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTROVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTROVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTROVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTROVANE_MINGW}-windres)

# Target libraries come from the MinGW sysroot and the folders named in
# CMAKE_PREFIX_PATH (the libcurl cache); programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTROVANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry their runtime with them, so Wine and a bare Windows
# machine need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
