# Fails unless a Windows program carries the version resource of the
# project's version and a manifest that declares Windows 10 and 11, long
# paths and no elevation, read back from the built program with windres.
#   cmake -DWINDRES=<windres> -DPROGRAM=<program.exe> -DVERSION=<x.y.z>
#         [-DXMLLINT=<xmllint>] -P program_resources.cmake
execute_process(COMMAND ${WINDRES} -i ${PROGRAM} -O rc OUTPUT_VARIABLE resources
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "windres could not read the resources of ${PROGRAM}")
endif()
string(REPLACE "." ", " numbers "${VERSION}")
get_filename_component(program_name ${PROGRAM} NAME)
set(missing "")
foreach(expected
    "FILEVERSION ${numbers}, 0"
    "PRODUCTVERSION ${numbers}, 0"
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"OriginalFilename\", \"${program_name}\""
    "1 24 /* RT_MANIFEST */"
    "version=\"\"${VERSION}.0\"\""
    "<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>"
    "SMI/2016/WindowsSettings\"\">true</longPathAware>"
    "<requestedExecutionLevel level=\"\"asInvoker\"\"")
  string(FIND "${resources}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND missing "  ${expected}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${program_name} lacks in its resources:\n${missing}\nwindres shows:\n${resources}")
endif()

# The manifest as the program carries it, well-formed XML.
if(XMLLINT)
  string(REGEX MATCHALL "\n  \"[^\n]*\"" lines "${resources}")
  set(manifest "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n  \"(.*)\"$" "\\1" line "${line}")
    string(REPLACE "\"\"" "\"" line "${line}")
    string(REPLACE "\\n" "\n" line "${line}")
    string(APPEND manifest "${line}")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${program_name}.manifest.xml "${manifest}")
  execute_process(COMMAND ${XMLLINT} --noout ${CMAKE_CURRENT_BINARY_DIR}/${program_name}.manifest.xml
                  RESULT_VARIABLE status ERROR_VARIABLE problems)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manifest of ${program_name} is not well-formed XML:\n${problems}")
  endif()
endif()
message(STATUS "${program_name}: version ${VERSION}, manifest for Windows 10 and 11, long paths")
