# Decides whether the test suite is built. The program itself needs nothing
# but a C++20 compiler, so a machine without GoogleTest still builds it;
# asking for the tests (TALVEN_TESTS=ON) on such a machine stops with the
# same message instead.
#
# A cross build (Windows, with mingw-w64) has no installed GoogleTest for
# its target, so it builds GoogleTest from the sources Debian ships in
# /usr/src/googletest (package googletest) with the same compiler, and runs
# the test programs under Wine with a prefix inside the build folder.

set(talven_gtest_missing
    "GoogleTest was not found, so the tests are not built. Install it (on Debian and Ubuntu: apt-get install libgtest-dev) and configure again.")
set(TALVEN_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources, built with the project's compiler when cross-compiling")

set(TALVEN_BUILD_TESTS OFF)
if(TALVEN_TESTS STREQUAL "AUTO" OR TALVEN_TESTS)
  if(CMAKE_CROSSCOMPILING)
    set(GTest_FOUND OFF)
    if(EXISTS ${TALVEN_GTEST_SOURCE_DIR}/googletest/CMakeLists.txt)
      set(GTest_FOUND ON)
    endif()
    set(talven_gtest_missing
        "GoogleTest sources were not found in ${TALVEN_GTEST_SOURCE_DIR}, so the tests are not built for ${CMAKE_SYSTEM_NAME}. Install them (on Debian and Ubuntu: apt-get install googletest) or set TALVEN_GTEST_SOURCE_DIR, and configure again.")
    # Windows test programs built on Linux run under Wine, which needs flock
    # for tests/wine-run; a given emulator replaces both.
    if(GTest_FOUND AND WIN32 AND NOT CMAKE_HOST_WIN32)
      find_program(TALVEN_WINE NAMES wine wine64)
      find_program(TALVEN_FLOCK flock)
      if(NOT (TALVEN_WINE AND TALVEN_FLOCK) AND
         (NOT CMAKE_CROSSCOMPILING_EMULATOR OR CMAKE_CROSSCOMPILING_EMULATOR STREQUAL TALVEN_WINE))
        set(GTest_FOUND OFF)
        set(talven_gtest_missing
            "Wine (or flock) was not found, so the Windows tests, which run under Wine, are not built. Install it (on Debian and Ubuntu: apt-get install wine wine64 util-linux) and configure again.")
      endif()
    endif()
  else()
    find_package(GTest QUIET)
  endif()
  if(GTest_FOUND)
    set(TALVEN_BUILD_TESTS ON)
    if(TALVEN_TESTS STREQUAL "AUTO")
      message(STATUS "GoogleTest was found, so the tests are built too; -DTALVEN_TESTS=OFF builds the program alone.")
    endif()
  elseif(TALVEN_TESTS STREQUAL "AUTO")
    message(STATUS "${talven_gtest_missing}")
  else()
    message(FATAL_ERROR "${talven_gtest_missing}")
  endif()
endif()

if(TALVEN_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TALVEN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own code is not held to this project's warning options.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()

# The Windows test programs run under Wine, in a prefix of their own inside
# the build folder (made on first use), through tests/wine-run, which keeps
# the Wine server running across tests. The same command starts them for
# the test discovery and for every test. A bare wine from the toolchain
# file is replaced by it; any other emulator given is kept.
if(TALVEN_BUILD_TESTS AND CMAKE_CROSSCOMPILING AND WIN32 AND
   (NOT CMAKE_CROSSCOMPILING_EMULATOR OR CMAKE_CROSSCOMPILING_EMULATOR STREQUAL TALVEN_WINE))
  set(TALVEN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH
      "The Wine prefix the Windows tests run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${TALVEN_WINEPREFIX} ${PROJECT_SOURCE_DIR}/tests/wine-run)
endif()
