# talven_windows_resources(TARGET DESCRIPTION): gives a Windows program its
# version resource, from the project() version, and its manifest (Windows
# 10 and 11, long paths, no elevation). Every program of the zip file calls
# it; elsewhere it does nothing.
function(talven_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(talven_resource_program ${target})
  set(talven_resource_description "${description}")
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
  set(talven_resource_manifest ${directory}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in
                 ${talven_resource_manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${directory}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${directory}/${target}.rc)
  set_property(SOURCE ${directory}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${talven_resource_manifest})
endfunction()

# talven_static_runtime(TARGET): links the C++ runtime into a companion
# program, as talven's is (src/talven/CMakeLists.txt says why); on Windows
# everything, so that the .exe needs no DLL of the compiler's.
function(talven_static_runtime target)
  if(NOT TALVEN_STATIC_RUNTIME OR TALVEN_SANITIZE)
    return()
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
