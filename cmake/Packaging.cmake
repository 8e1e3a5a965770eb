# Install layout and the Debian package.
#   bin/patentdl                           the program
#   libexec/patentdl/patentdl-merge        the merge program it runs
#   share/patentdl/101.wav ...             sound cues
#   share/applications/patentdl.desktop    menu entry
#   share/icons/hicolor/scalable/apps/     icon
install(TARGETS patentdl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS patentdl-merge patentdl-ocr RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/patentdl)
install(FILES
  ${PROJECT_SOURCE_DIR}/resources/sounds/101.wav
  ${PROJECT_SOURCE_DIR}/resources/sounds/102.wav
  ${PROJECT_SOURCE_DIR}/resources/sounds/103.wav
  DESTINATION ${CMAKE_INSTALL_DATADIR}/patentdl)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/patentdl.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/patentdl.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME patentdl)
set(CPACK_PACKAGE_VENDOR "patentdl")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Collects European patent documents: search, analyse, batch download, merge PDFs")
set(CPACK_PACKAGE_INSTALL_DIRECTORY patentdl)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "patentdl maintainers <patentdl@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font with Chinese characters every caption shows empty boxes;
# without Qt's translations standard buttons read "Yes" and "No"; the text
# layer recognises English, German, French and simplified Chinese, and reads
# each page's orientation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n, tesseract-ocr-eng, tesseract-ocr-deu, tesseract-ocr-fra, tesseract-ocr-chi-sim, tesseract-ocr-osd")
include(CPack)
