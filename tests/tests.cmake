# Each folder's tests are one binary, one file per module it checks.
foreach(folder platform run transport records edit expand faults install)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(sources)
    talven_test(${folder}_test ${sources})
  endif()
endforeach()

talven_test(support_test support/support_selftest.cpp)

add_test(NAME Platform.NoSystemConditionalsOutsideThePlatformLayer
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/platform_conditionals.cmake)
