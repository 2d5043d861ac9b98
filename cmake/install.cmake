# What `cmake --install` puts where, and the Debian package made from the
# same files by `cpack -G DEB`.
#
# The programs (talven and its companions talven-check, talven-fill and
# talven-import),
# their manual pages
# and the read-me that its banner tells every
# user to read go together: a user who has the program also has TALVEN.RME.
# The package is built with nothing but CMake's own DEB generator, so it
# needs no network and no Debian packaging tools beyond what the machine has.
# The version in every generated file is the project's version.

include(GNUInstallDirs)

set(talven_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/talven)
set(talven_package_dir ${PROJECT_BINARY_DIR}/package)

# The package's maintainer is whoever builds it, named the way Debian's own
# tools name a packager; the project itself has no address to put there.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(talven_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(talven_default_maintainer "")
endif()
set(TALVEN_PACKAGE_MAINTAINER "${talven_default_maintainer}" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\" (default: DEBFULLNAME <DEBEMAIL>)")

find_program(TALVEN_GZIP gzip REQUIRED)

# Compresses a file at build time, the way Debian wants manual pages and
# changelogs: gzip -9n.
function(talven_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${TALVEN_GZIP} -DINPUT=${input} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/gzip.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/gzip.cmake
    VERBATIM)
endfunction()

# The machine-readable copyright file carries LICENSE's own words, each line
# indented by one blank and an empty line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE talven_license)
string(FIND "${talven_license}" "Permission is hereby granted" talven_grant)
string(SUBSTRING "${talven_license}" ${talven_grant} -1 talven_license)
string(STRIP "${talven_license}" talven_license)
string(REPLACE "\n\n" "\n.\n" talven_license "${talven_license}")
string(REPLACE "\n" "\n " TALVEN_LICENSE_TEXT " ${talven_license}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in
               ${talven_package_dir}/copyright @ONLY)

talven_gzip(${PROJECT_SOURCE_DIR}/doc/talven.1 ${talven_package_dir}/talven.1.gz)
talven_gzip(${PROJECT_SOURCE_DIR}/doc/talven-check.1 ${talven_package_dir}/talven-check.1.gz)
talven_gzip(${PROJECT_SOURCE_DIR}/doc/talven-fill.1 ${talven_package_dir}/talven-fill.1.gz)
talven_gzip(${PROJECT_SOURCE_DIR}/doc/talven-import.1 ${talven_package_dir}/talven-import.1.gz)
set(talven_compressed ${talven_package_dir}/talven.1.gz ${talven_package_dir}/talven-check.1.gz
    ${talven_package_dir}/talven-fill.1.gz ${talven_package_dir}/talven-import.1.gz)

# The changelog names the maintainer, so it exists only when one is given.
if(TALVEN_PACKAGE_MAINTAINER)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
                 ${talven_package_dir}/changelog @ONLY)
  talven_gzip(${talven_package_dir}/changelog ${talven_package_dir}/changelog.gz)
  list(APPEND talven_compressed ${talven_package_dir}/changelog.gz)
  install(FILES ${talven_package_dir}/changelog.gz DESTINATION ${talven_doc_dir})
else()
  message(STATUS "No TALVEN_PACKAGE_MAINTAINER given: the Debian package cannot be made.")
endif()
add_custom_target(talven_documents ALL DEPENDS ${talven_compressed})

install(TARGETS talven talven-check talven-fill talven-import
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${talven_package_dir}/talven.1.gz ${talven_package_dir}/talven-check.1.gz
        ${talven_package_dir}/talven-fill.1.gz ${talven_package_dir}/talven-import.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/TALVEN.RME ${talven_package_dir}/copyright
        DESTINATION ${talven_doc_dir})
# The sample that the read-me's first runs take, and the maker of the
# README's five-year file, where Debian keeps a package's examples.
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample.dat DESTINATION ${talven_doc_dir}/examples)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/make-five-year-file
        DESTINATION ${talven_doc_dir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the talven authors")
set(CPACK_PACKAGE_CONTACT "${TALVEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "edit hourly surface observations, or expand them into CD144 card images")
set(CPACK_PACKAGE_DESCRIPTION
    "talven reads a compressed hourly surface data file (one 28-column\n\
observation a line, which is what compressed means here: not gzip)\n\
and either reports every missing value on the screen or expands every\n\
observation into one 79-column line of the CD144 card-image format,\n\
filling a missing opaque cloud cover from the total cloud cover or the\n\
ceiling height.\n\
.\n\
talven-check, installed with it, tells whether such a file is fit for a\n\
model run: the hours with no record, repeated and out-of-order records,\n\
the fields on which the expansion would stop, and the completeness of\n\
every calendar quarter, as a report, CSV rows, an SVG chart, an HTML\n\
page of each file for a reviewer, or a CSV list of every finding.\n\
.\n\
talven-fill makes of such a file one every card reader takes: one\n\
station's records, one for every hour in time order, every value one\n\
that reads back, single missing values filled by fixed rules in the\n\
quarters complete enough, and every change a row of its log.\n\
.\n\
talven-import brings today's hourly reports into that chain: it reads\n\
one station's files of the integrated surface data archive, plain or\n\
gzip, and writes such a file, one report an hour in local standard\n\
time, in knots, hundreds of feet, degrees Fahrenheit and tenths of sky\n\
cover, every value blanked or taken from the cloud layers a row of its\n\
log.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies on the C and C++ run-time libraries are worked out from
# the binary where the machine has dpkg-shlibdeps; without it the package
# still builds, naming them by hand.
find_program(TALVEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TALVEN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, zlib1g")
endif()
# cpack reads this when it runs: it stops with a message naming the option
# instead of making a package without a maintainer.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package-check.cmake)
# And this when the files are staged: the programs lose their .comment
# section and the package gets its lintian overrides.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package-finish.cmake)
set(CPACK_TALVEN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TALVEN_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides)

include(CPack)
