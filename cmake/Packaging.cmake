# Install layout and the Debian package.
#   bin/patentdl                                        the program
#   libexec/patentdl/patentdl-merge, patentdl-ocr       the helper programs it runs
#   share/patentdl/101.wav ...                          sound cues
#   share/applications/org.patentdl.PatentDL.desktop    menu entry
#   share/metainfo/org.patentdl.PatentDL.metainfo.xml   AppStream metadata
#   share/icons/hicolor/scalable/apps/patentdl.svg      icon
#   share/man/man1/patentdl.1.gz                        manual page (cmake/Manual.cmake)
#   share/bash-completion/completions/patentdl          shell completion
#   share/doc/patentdl/copyright, changelog.gz          licence and changes
# scripts/package.sh builds what the package needs, runs cpack and lintian.
install(TARGETS patentdl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS patentdl-merge patentdl-ocr RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/patentdl)
install(FILES
  ${PROJECT_SOURCE_DIR}/resources/sounds/101.wav
  ${PROJECT_SOURCE_DIR}/resources/sounds/102.wav
  ${PROJECT_SOURCE_DIR}/resources/sounds/103.wav
  DESTINATION ${CMAKE_INSTALL_DATADIR}/patentdl)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.patentdl.PatentDL.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.patentdl.PatentDL.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/patentdl.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/patentdl
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Compressed documents are made at build time by the target patentdl_docs,
# which the default build and scripts/package.sh build. -n leaves the name
# and time stamp out, so the same input gives the same bytes.
find_program(PATENTDL_GZIP gzip REQUIRED)
# Make does not create an output's folder as Ninja does: the command makes it.
function(patentdl_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${PATENTDL_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
  target_sources(patentdl_docs PRIVATE ${output})
endfunction()

add_custom_target(patentdl_docs ALL)
patentdl_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page: PATENTDL_MANPAGE, made by the target manpage
# (cmake/Manual.cmake, read before this file).
patentdl_gzip(${PATENTDL_MANPAGE} ${PATENTDL_MANPAGE}.gz)
add_dependencies(patentdl_docs manpage)
install(FILES ${PATENTDL_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack and cmake --install install what is built; they do not build the
# whole project (the tests) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME patentdl)
set(CPACK_PACKAGE_VENDOR "patentdl")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Collects European patent documents: search, analyse, batch download, merge PDFs")
# CPack puts the summary above this as the first line of the description.
set(CPACK_PACKAGE_DESCRIPTION [=[
A desktop program for collecting European patent documents in bulk. Patents
are searched in a browser pane inside the program or through the European
Patent Office's Open Patent Services; the hits are gathered into a patent
list and each patent is analysed into the address of every page.

A batch download manager fetches those files unattended, several at a time,
checks them and joins each patent's pages into one PDF, optionally with a
searchable text layer (OCR) under the scanned pages. The same steps run from
the command line. The interface is Chinese.]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY patentdl)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "patentdl maintainers <patentdl@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package carries stripped programs; their debug symbols go into
# patentdl-dbgsym_<version>_<arch>.ddeb, found by build id. (Stripping is
# done while that package is made: CPACK_STRIP_FILES would leave it empty.)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Without a font with Chinese characters every caption shows empty boxes;
# without Qt's translations standard buttons read "Yes" and "No"; the text
# layer recognises English, German, French and simplified Chinese, and reads
# each page's orientation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n, tesseract-ocr-eng, tesseract-ocr-deu, tesseract-ocr-fra, tesseract-ocr-chi-sim, tesseract-ocr-osd")
include(CPack)
