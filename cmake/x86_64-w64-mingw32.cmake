# Cross build for Windows x86-64 with Debian's mingw-w64 (cmake/mingw-w64.cmake).
set(IRG_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
