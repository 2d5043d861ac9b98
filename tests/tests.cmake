# One unit test binary per source folder, each file named after the module
# it checks, and one end-to-end binary where the folder has such files: a
# file that starts the program as a child process is named *_e2e_test.cpp,
# and goes into its folder's `_e2e_test` binary, labelled e2e, which is what
# runs against another build of the program (TALVEN_TEST_PROGRAM). A unit
# test file named *_exhaustive_test.cpp goes over every text of an alphabet
# and makes a binary of its own, labelled exhaustive. windows/ holds the
# end-to-end cases of the Windows program's own behaviour; a Linux build
# runs them against it (they skip themselves against a Linux program).
# A folder's binaries are named after its last part (talven/run: run_e2e_test).
foreach(folder core platform talven/run talven/transport talven/edit talven/expand faults install
               windows companion check fill import convert-all chain)
  get_filename_component(name ${folder} NAME)
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  set(unit_sources)
  set(e2e_sources)
  set(exhaustive_sources)
  foreach(source IN LISTS sources)
    if(source IN_LIST talven_skipped_files)
      continue()
    elseif(source MATCHES "_e2e_test\\.cpp$")
      list(APPEND e2e_sources ${source})
    elseif(source MATCHES "_exhaustive_test\\.cpp$")
      list(APPEND exhaustive_sources ${source})
    else()
      list(APPEND unit_sources ${source})
    endif()
  endforeach()
  if(unit_sources)
    talven_test(${name}_test unit ${unit_sources})
  endif()
  if(exhaustive_sources)
    talven_test(${name}_exhaustive_test exhaustive ${exhaustive_sources})
  endif()
  if(e2e_sources AND NOT talven_windows_tests)
    talven_test(${name}_e2e_test e2e ${e2e_sources})
  endif()
endforeach()

if(NOT talven_windows_tests)
  talven_test(support_test unit support/support_selftest.cpp)
endif()

add_test(NAME Platform.NoSystemConditionalsOutsideThePlatformLayer
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/platform_conditionals.cmake)

# The companion library's tests link it.
if(TARGET companion_test)
  target_link_libraries(companion_test PRIVATE talven_companion)
endif()
# The writer's end-to-end tests run the programs that write through it.
if(TARGET companion_e2e_test)
  target_compile_definitions(companion_e2e_test PRIVATE
    TALVEN_CHECK_BINARY="${talven_host_root}$<TARGET_FILE:talven-check>")
  add_dependencies(companion_e2e_test talven-fill talven-check)
endif()

# talven-check's tests link its own library, and its end-to-end tests run
# the built talven-check, and talven-fill for the OUTPUT it reads with a
# fill's log.
if(TARGET check_test)
  target_link_libraries(check_test PRIVATE talven_check_program)
endif()
if(TARGET check_e2e_test)
  target_link_libraries(check_e2e_test PRIVATE talven_check_program)
  target_compile_definitions(check_e2e_test PRIVATE
    TALVEN_CHECK_BINARY="${talven_host_root}$<TARGET_FILE:talven-check>"
    TALVEN_SANITIZED=$<BOOL:${TALVEN_SANITIZE}>)
  add_dependencies(check_e2e_test talven-check talven-fill)
endif()

add_test(NAME Layout.EachLibraryIncludesOnlyWhatItLinks
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/layout/library_includes.cmake)

# talven-fill's tests link its own library, and its end-to-end tests run
# the built talven-fill, talven-check and talven.
if(TARGET fill_test)
  target_link_libraries(fill_test PRIVATE talven_fill_program)
endif()
if(TARGET fill_exhaustive_test)
  target_link_libraries(fill_exhaustive_test PRIVATE talven_fill_program)
endif()
if(TARGET fill_e2e_test)
  target_link_libraries(fill_e2e_test PRIVATE talven_fill_program)
  target_compile_definitions(fill_e2e_test PRIVATE
    TALVEN_CHECK_BINARY="${talven_host_root}$<TARGET_FILE:talven-check>"
    TALVEN_SANITIZED=$<BOOL:${TALVEN_SANITIZE}>)
  add_dependencies(fill_e2e_test talven-fill talven-check)
endif()

# The chain's end-to-end tests run talven, talven-fill and talven-check in
# turn, each on what the one before wrote.
if(TARGET chain_e2e_test)
  add_dependencies(chain_e2e_test talven-fill talven-check)
endif()

# talven-import's tests link its own library, and its end-to-end tests run
# the built talven-import, talven-check, talven-fill and talven.
if(TARGET import_test)
  target_link_libraries(import_test PRIVATE talven_import_program)
endif()
if(TARGET import_e2e_test)
  target_link_libraries(import_e2e_test PRIVATE talven_import_program)
  target_compile_definitions(import_e2e_test PRIVATE
    TALVEN_CHECK_BINARY="${talven_host_root}$<TARGET_FILE:talven-check>"
    TALVEN_FILL_BINARY="${talven_host_root}$<TARGET_FILE:talven-fill>")
  add_dependencies(import_e2e_test talven-import talven-check talven-fill)
endif()
# The companion library's end-to-end tests run every companion program.
if(TARGET companion_e2e_test)
  add_dependencies(companion_e2e_test talven-check talven-fill talven-import)
endif()
if(TARGET windows_e2e_test)
  add_dependencies(windows_e2e_test talven-import)
endif()
