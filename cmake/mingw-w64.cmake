# What the two Windows toolchains share (x86_64-w64-mingw32.cmake and
# i686-w64-mingw32.cmake set IRG_MINGW_HOST and CMAKE_SYSTEM_PROCESSOR, then
# include this): Debian's mingw-w64 with the -posix thread model (for
# std::thread and std::mutex), one static executable: libstdc++, libgcc and
# winpthread linked in, no DLL beside the program but Windows' own. Programs
# and tests run under Wine (tests/windows/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${IRG_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IRG_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${IRG_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${IRG_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the header: two builds of one tree are the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
# Unicode Windows API; Windows 7 SP1 or later: the headers declare nothing
# newer, so a later function must be looked up at run time (GetProcAddress).
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
