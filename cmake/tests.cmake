# Decides whether the test suite is built. The program itself needs nothing
# but a C++20 compiler, so a machine without GoogleTest still builds it;
# asking for the tests (TALVEN_TESTS=ON) on such a machine stops with the
# same message instead.

set(talven_gtest_missing
    "GoogleTest was not found, so the tests are not built. Install it (on Debian and Ubuntu: apt-get install libgtest-dev) and configure again.")

set(TALVEN_BUILD_TESTS OFF)
if(TALVEN_TESTS STREQUAL "AUTO" OR TALVEN_TESTS)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(TALVEN_BUILD_TESTS ON)
  elseif(TALVEN_TESTS STREQUAL "AUTO")
    message(STATUS "${talven_gtest_missing}")
  else()
    message(FATAL_ERROR "${talven_gtest_missing}")
  endif()
endif()
