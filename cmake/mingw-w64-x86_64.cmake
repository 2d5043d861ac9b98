# Cross-building talven.exe for 64-bit Windows with Debian's mingw-w64
# (the posix thread model). Use with
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Built programs and tests run under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(talven_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${talven_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${talven_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${talven_mingw_prefix}-windres)

# Libraries and headers come from the cross root only; programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${talven_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TALVEN_WINE NAMES wine wine64)
if(TALVEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TALVEN_WINE})
endif()
