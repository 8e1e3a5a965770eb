# The manual page patentdl(1): help2man reads "patentdl --help-all" (every
# subcommand's help under a heading "patentdl NAME:") and adds the sections
# no help prints from packaging/patentdl.h2m. It reads the help through a
# wrapper of the same name that turns each heading into "*patentdl NAME*",
# help2man's mark of a section of its own.
find_program(HELP2MAN help2man REQUIRED)
set(PATENTDL_MANPAGE ${CMAKE_BINARY_DIR}/man/patentdl.1)
set(PATENTDL_MAN_WRAPPER ${CMAKE_BINARY_DIR}/man/bin/patentdl)
file(GENERATE OUTPUT ${PATENTDL_MAN_WRAPPER}
  CONTENT "#!/bin/sh\nQT_QPA_PLATFORM=offscreen '$<TARGET_FILE:patentdl>' \"$@\" | sed 's/^\\(patentdl [a-z-]*\\):$/*\\1*/'\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_custom_command(OUTPUT ${PATENTDL_MANPAGE}
  COMMAND ${HELP2MAN} --no-info --section=1 --help-option=--help-all --version-option=--version
          "--name=search, analyse, download and join European patent documents"
          --include=${PROJECT_SOURCE_DIR}/packaging/patentdl.h2m
          --output=${PATENTDL_MANPAGE} ${PATENTDL_MAN_WRAPPER}
  DEPENDS patentdl ${PATENTDL_MAN_WRAPPER} ${PROJECT_SOURCE_DIR}/packaging/patentdl.h2m
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${PATENTDL_MANPAGE})
