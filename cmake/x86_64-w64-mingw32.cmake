# Cross build for Windows x86-64 with Debian's mingw-w64 (the -posix thread
# model, for std::thread and std::mutex), one static executable: libstdc++,
# libgcc and winpthread linked in, no DLL beside the program but Windows' own.
# Programs and tests run under Wine (tests/windows/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the header: two builds of one tree are the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
# Unicode Windows API, and Windows 8 or later (GetSystemTimePreciseAsFileTime).
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0602 WINVER=0x0602)
