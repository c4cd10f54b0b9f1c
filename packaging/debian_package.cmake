# The Debian package: `cmake --build build --target package` (or
# `make package`) writes build/quillet_<version>_<arch>.deb from the
# install rules. Depends is computed from the binaries (dpkg-shlibdeps),
# plus the fonts the platform draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk reminder with month calendars and a clock")
# The long description, one paragraph a block; CPack indents it and marks
# the empty line as Debian's control files want.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quillet keeps short dated reminders. Its window shows two month calendars
with the days that have items marked, the items that are due, the items
of the selected day and a clock. The items are kept in a plain text file
with a backup of the file as it was before the last change.

The package also holds quillet-notify, which announces the due items
through the desktop's notification service at login and at midnight when
switched on (quillet notify on), the reminder's period installer and the
small windowing platform it runs on: the help viewer, the shell and spy.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillet maintainers <maintainers@quillet.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The System font is DejaVu Sans Condensed Bold (fonts-dejavu-extra); the
# fixed font comes from xfonts-base. Under a UTF-8 locale the text may hold
# characters DejaVu lacks; fontconfig finds a face for them, drawn
# monochrome: WenQuanYi Zen Hei for Chinese, Japanese and Korean (its
# bitmaps at the small sizes stay sharp), Symbola for emoji (outlines;
# a color bitmap emoji font cannot be drawn in one colour).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
# The accessibility bridge's libraries (ATK, libatk-bridge, GLib) come in
# through the shared-library dependencies of libplatform-accessibility.so;
# the accessibility bus and registry a screen reader needs are the
# desktop's, recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base, fonts-wqy-zenhei, fonts-symbola, at-spi2-core")
# quillet-notify shows nothing without a notification service (every full
# desktop has one; dunst and others provide it for a bare window manager).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "notification-daemon")
# The programs are stripped already (debug information kept in the build).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The same bytes from every build of the same sources: CPack sorts the
# files, owns them by root and, given SOURCE_DATE_EPOCH, stamps files and
# archive headers with it; packaging/source_date_epoch.cmake sets it when
# it is not set (the time of the last commit).
set(CPACK_QUILLET_SOURCES ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/source_date_epoch.cmake)
include(CPack)
