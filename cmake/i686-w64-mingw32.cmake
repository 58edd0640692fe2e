# Cross build for 32-bit Windows with Debian's mingw-w64 i686
# (cmake/mingw-w64.cmake). double is computed in x87 registers there (no SSE2
# baseline), as on i386 Linux.
set(IRG_MINGW_HOST i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
