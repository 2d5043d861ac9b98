# What `cmake --install` puts where, and the Debian package made from the
# same files by `cpack -G DEB`.
#
# The program, its manual page and the read-me that its banner tells every
# user to read go together: a user who has the program also has TALVEN.RME.
# The package is built with nothing but CMake's own DEB generator, so it
# needs no network and no Debian packaging tools beyond what the machine has.

include(GNUInstallDirs)

install(TARGETS talven RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/talven.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/TALVEN.RME
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talven)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "talven developers")
set(CPACK_PACKAGE_CONTACT "talven developers <talven@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "edit hourly surface observations, or expand them into CD144 card images")
set(CPACK_PACKAGE_DESCRIPTION
    "talven reads a compressed hourly surface data file (one 28-column\n\
observation a line) and either reports every missing value on the screen\n\
or expands every observation into one 79-column line of the CD144\n\
card-image format, filling a missing opaque cloud cover from the total\n\
cloud cover or the ceiling height.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "talven developers <talven@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies on the C and C++ run-time libraries are worked out from
# the binary where the machine has dpkg-shlibdeps; without it the package
# still builds, naming them by hand.
find_program(TALVEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TALVEN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
endif()

include(CPack)
