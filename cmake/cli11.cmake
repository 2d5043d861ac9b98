# CLI11, the header-only command-line parser of talven-check and talven-fill (Debian:
# libcli11-dev). A native build takes it where the system has it. A cross
# build finds headers in the cross root only, so the host's CLI11 headers,
# which hold no code of any one system, are staged into the build folder
# and used from there.
if(CMAKE_CROSSCOMPILING)
  find_path(TALVEN_CLI11_HOST_DIR CLI/CLI.hpp PATHS /usr/include /usr/local/include
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT TALVEN_CLI11_HOST_DIR)
    message(FATAL_ERROR "CLI11 was not found on the build machine, so talven-check and talven-fill cannot be built. Install it (on Debian and Ubuntu: apt-get install libcli11-dev) and configure again.")
  endif()
  set(TALVEN_CLI11_INCLUDE_DIR ${CMAKE_BINARY_DIR}/staged-headers)
  file(COPY ${TALVEN_CLI11_HOST_DIR}/CLI DESTINATION ${TALVEN_CLI11_INCLUDE_DIR})
else()
  find_path(TALVEN_CLI11_INCLUDE_DIR CLI/CLI.hpp)
  if(NOT TALVEN_CLI11_INCLUDE_DIR)
    message(FATAL_ERROR "CLI11 was not found, so talven-check and talven-fill cannot be built. Install it (on Debian and Ubuntu: apt-get install libcli11-dev) and configure again.")
  endif()
endif()
