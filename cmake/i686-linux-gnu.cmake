# Cross build for i386 Linux with Debian's cross compiler (g++-i686-linux-gnu):
# Debian's i386 baseline, so double is computed in x87 registers (no SSE2).
# The programs and tests run natively on an x86-64 kernel, through the cross
# sysroot's own dynamic loader and libraries: no i386 package is needed. Not
# statically: the static C library's nl_langinfo_l answers "." for every
# locale, so the user's decimal separator would be lost.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# 64-bit file offsets and inode numbers: without them fstat fails on large
# inodes (EOVERFLOW), and with it the same-file guard.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# CTest and gtest_discover_tests run every target program through this.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib)
