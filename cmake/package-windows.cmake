# What `cmake --install` puts where in a Windows build, and the zip file made
# from the same files by `cpack -G ZIP`: talven-<version>-win64.zip, holding
# one folder with the programs (talven.exe, talven-check.exe,
# talven-fill.exe, talven-import.exe and convert-all.exe), README.txt (a Windows user's way in), the read-me
# TALVEN.RME, LICENSE.txt and examples\sample.dat. The texts get CR LF line ends, so every Windows
# editor (and `type` in cmd) shows their lines; the sample data is copied
# byte for byte.

# The programs of the zip file; each also gets its version resource and
# manifest (cmake/windows-resources.cmake).
set(talven_windows_programs talven talven-check talven-fill talven-import convert-all)
set(talven_windows_dir ${PROJECT_BINARY_DIR}/package-windows)

# Copies a text file with CR LF line ends, whatever the checkout's are, as
# DESTINATION/NAME; CONFIGURE fills in @PROJECT_VERSION@.
function(talven_crlf_copy source destination name)
  cmake_parse_arguments(PARSE_ARGV 3 copy "CONFIGURE" "" "")
  set(path ${PROJECT_SOURCE_DIR}/${source})
  if(NOT EXISTS ${path})
    message(STATUS "${source} is not in the checkout, so the Windows package lacks it.")
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} text)
  if(copy_CONFIGURE)
    string(CONFIGURE "${text}" text @ONLY)
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${talven_windows_dir}/${destination}/${name} "${text}")
  install(FILES ${talven_windows_dir}/${destination}/${name} DESTINATION ${destination})
endfunction()

install(TARGETS ${talven_windows_programs} RUNTIME DESTINATION .)
talven_crlf_copy(cmake/windows/README.txt . README.txt CONFIGURE)
talven_crlf_copy(TALVEN.RME . TALVEN.RME)
talven_crlf_copy(LICENSE . LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample.dat DESTINATION examples)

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
