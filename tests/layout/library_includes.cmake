# Fails when a library's code includes a header of a library it does not
# link, or when a library's CMakeLists.txt compiles a file outside its own
# folder: each folder of src/ is one library.
#   cmake -DSOURCE_DIR=<repository>/src -P library_includes.cmake
#
# What each folder's code may include, as regular expressions over the
# quoted include's path. The converter's headers are included from its own
# folder (run/, transport/, records/, edit/, expand/).
set(allowed_platform "^platform/")
set(allowed_core "^(core|platform)/")
set(allowed_talven "^((core|platform|run|transport|records|edit|expand)/|talven_version\\.h$)")
set(allowed_companion "^(core|platform|companion)/")
set(allowed_check "^((core|platform|companion|check)/|talven_version\\.h$)")
set(allowed_fill "^((core|platform|companion|fill)/|talven_version\\.h$)")
set(allowed_convert-all "^((core|platform|convert-all)/|talven_version\\.h$)")

set(offenders "")
file(GLOB folders RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND offenders "  src/${folder}/: a folder with no rule here\n")
    continue()
  endif()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed_${folder}}")
        string(APPEND offenders "  src/${relative}: ${header}\n")
      endif()
    endforeach()
  endforeach()
  file(GLOB_RECURSE lists "${SOURCE_DIR}/${folder}/CMakeLists.txt")
  foreach(list IN LISTS lists)
    file(STRINGS "${list}" outside REGEX "(\\.\\./|PROJECT_SOURCE_DIR}/src/)[^ )]*\\.(cpp|h)")
    foreach(line IN LISTS outside)
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${list}")
      string(APPEND offenders "  src/${relative} compiles outside its folder: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Includes across libraries that are not linked:\n${offenders}")
endif()
