# Fails when a source file outside src/platform/ chooses code by system
# with the preprocessor: every difference between systems belongs to the
# platform layer, whose POSIX or Win32 side CMake picks.
#   cmake -DSOURCE_DIR=<repository>/src -P platform_conditionals.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(offenders "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  if(relative MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${source}" lines
       REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__MINGW|__CYGWIN__|__linux|__unix|_POSIX|__APPLE__)")
  foreach(line IN LISTS lines)
    string(APPEND offenders "  src/${relative}: ${line}\n")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "System conditionals outside src/platform/:\n${offenders}")
endif()
