# Run by cpack on the files of the Debian package after it has installed and
# stripped them, before it packs them. cpack's strip keeps the compiler's
# .comment section, which a package's programs do without, as Debian's own
# tools leave it out; and the lintian overrides, which belong to the package
# alone, go in here rather than into every `cmake --install`.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB programs ${staged}/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TALVEN_OBJCOPY} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Copied, not installed: file(INSTALL) would put cpack's DESTDIR in front.
# A copy keeps the source's permissions, which a tree unpacked under a
# umask of 002 makes 0664; a package's data file is 0644.
file(MAKE_DIRECTORY ${staged}/share/lintian/overrides)
file(COPY_FILE ${CPACK_TALVEN_LINTIAN_OVERRIDES} ${staged}/share/lintian/overrides/talven)
file(CHMOD ${staged}/share/lintian/overrides/talven
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
