# Read by cpack before it makes a package: a Debian package must name its
# maintainer, and the changelog signed by them is only made when one is given.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  message(FATAL_ERROR
    "The Debian package needs a maintainer: configure with "
    "-DTALVEN_PACKAGE_MAINTAINER=\"Your Name <your address>\" "
    "(or set DEBFULLNAME and DEBEMAIL before configuring) and run cpack again.")
endif()
