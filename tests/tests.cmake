# Each folder's tests are one binary, one file per module it checks.
#
# The tests of the platform layer, the command-line splitter and the
# mapping of failures onto error numbers need nothing but the program's
# code and GoogleTest, so they build and run on every system the program
# does; they are one binary of their own, apart from the harness that
# starts the program under a pseudo-terminal.
set(talven_portable_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/platform_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/transport/command_line_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/transport/system_io_test.cpp
)
add_executable(portable_test ${talven_portable_tests})
target_link_libraries(portable_test PRIVATE talven_core GTest::gtest_main)
gtest_discover_tests(portable_test DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
add_test(NAME Platform.NoSystemConditionalsOutsideThePlatformLayer
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/platform_conditionals.cmake)

foreach(folder run transport records edit expand faults install)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  list(REMOVE_ITEM sources ${talven_portable_tests})
  if(sources)
    talven_test(${folder}_test ${sources})
  endif()
endforeach()

talven_test(support_test support/support_selftest.cpp)
