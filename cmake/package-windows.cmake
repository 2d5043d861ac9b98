# What `cmake --install` puts where in a Windows build, and the zip file made
# from the same files by `cpack -G ZIP`: talven-<version>-win64.zip, holding
# one folder with talven.exe and talven-check.exe, the read-me TALVEN.RME, the licence LICENSE and
# the README. The texts get CR LF line ends, so every Windows editor (and
# `type` in cmd) shows their lines. LICENSE is taken from the top of the
# checkout when it is there.

set(talven_windows_texts TALVEN.RME LICENSE README.md)
set(talven_windows_dir ${PROJECT_BINARY_DIR}/package-windows)

# Copies a text file with CR LF line ends, whatever the checkout's are.
function(talven_crlf_copy name)
  set(source ${PROJECT_SOURCE_DIR}/${name})
  if(NOT EXISTS ${source})
    message(STATUS "${name} is not in the checkout, so the Windows package lacks it.")
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${talven_windows_dir}/${name} "${text}")
  install(FILES ${talven_windows_dir}/${name} DESTINATION .)
endfunction()

install(TARGETS talven talven-check RUNTIME DESTINATION .)
foreach(name IN LISTS talven_windows_texts)
  talven_crlf_copy(${name})
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the talven authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "edit hourly surface observations, or expand them into CD144 card images")
set(CPACK_PACKAGE_FILE_NAME talven-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
