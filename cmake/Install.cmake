# Installation and the Debian package.
#
# The program folder, read-only once installed, is lib/glimmerbox: the program, its
# shared libraries (found beside it through the run path $ORIGIN), the help file, the
# icon the per-user association names, and the shipped plug-ins in plugins/. The command
# glimmerbox on the PATH links to it; the desktop's files go where the freedesktop
# specifications look for them. Settings live in the user's XDG folder.
include(GNUInstallDirs)
set(GB_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/glimmerbox)
if(CMAKE_INSTALL_LIBDIR MATCHES "^lib/")
  # Debian's multiarch library folder is for public libraries; a program folder lives
  # in /usr/lib.
  set(GB_INSTALL_PROGRAM_DIR lib/glimmerbox)
endif()

# Every shared library and plug-in of the product, found in the source folders outside
# tests/ and bench/, so that a new library is installed without a change here.
function(gb_collect_installed dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(out ${target} LIBRARY_OUTPUT_DIRECTORY)
    if(type STREQUAL "SHARED_LIBRARY")
      set_property(GLOBAL APPEND PROPERTY GB_INSTALLED_LIBRARIES ${target})
    elseif(type STREQUAL "MODULE_LIBRARY" AND out STREQUAL "${GB_BIN_DIR}/plugins")
      set_property(GLOBAL APPEND PROPERTY GB_INSTALLED_PLUGINS ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    if(NOT sub MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
      gb_collect_installed(${sub})
    endif()
  endforeach()
endfunction()
gb_collect_installed(${CMAKE_SOURCE_DIR})
get_property(GB_INSTALLED_LIBRARIES GLOBAL PROPERTY GB_INSTALLED_LIBRARIES)
get_property(GB_INSTALLED_PLUGINS GLOBAL PROPERTY GB_INSTALLED_PLUGINS)

install(TARGETS glimmerbox ${GB_INSTALLED_LIBRARIES}
  RUNTIME DESTINATION ${GB_INSTALL_PROGRAM_DIR}
  LIBRARY DESTINATION ${GB_INSTALL_PROGRAM_DIR})
install(TARGETS ${GB_INSTALLED_PLUGINS} LIBRARY DESTINATION ${GB_INSTALL_PROGRAM_DIR}/plugins)
install(FILES ${GB_BIN_DIR}/Glimmerbox.HLP ${GB_BIN_DIR}/glimmerbox.png DESTINATION ${GB_INSTALL_PROGRAM_DIR})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"../${GB_INSTALL_PROGRAM_DIR}/glimmerbox\" \"\${bin}/glimmerbox\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/glimmerbox -> ../${GB_INSTALL_PROGRAM_DIR}/glimmerbox\")")

set(GB_APP_ID org.glimmerbox.Glimmerbox)
set(desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/${GB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${GB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/glimmerbox-album.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# The package's own documents: its copyright and changelog (compressed, as Debian keeps
# them) and the manual page.
set(package ${CMAKE_SOURCE_DIR}/resources/package)
set(compressed ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${compressed})
foreach(pair IN ITEMS "changelog|changelog.gz" "glimmerbox.1|glimmerbox.1.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${compressed}/${to}
    COMMAND gzip -9 -n -c ${package}/${from} > ${compressed}/${to}
    DEPENDS ${package}/${from} VERBATIM)
  list(APPEND GB_PACKAGE_DOCS ${compressed}/${to})
endforeach()
add_custom_target(package_documents ALL DEPENDS ${GB_PACKAGE_DOCS})
install(FILES ${package}/copyright ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmerbox)
install(FILES ${compressed}/glimmerbox.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${desktop}/icons/${size}x${size}/glimmerbox.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package: cpack -G DEB in the build folder. The libraries the program links
# are found by dpkg-shlibdeps; what it loads at run time (the X11 platform plug-in of Qt,
# GStreamer's decoders, the sound font, the fonts the windows name) is declared here.
set(CPACK_PACKAGE_NAME glimmerbox)
set(CPACK_PACKAGE_VENDOR "Glimmerbox developers")
set(CPACK_PACKAGE_CONTACT "Glimmerbox developers <developers@glimmerbox.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo albums and slideshows of camera pictures")
set(CPACK_PACKAGE_DESCRIPTION "Glimmerbox keeps folders of camera pictures as albums and plays them as
slideshows with animated transitions, colour filters, sound effects and music.
It reads JPEG, PNG, GIF, BMP, WebP, TIFF, HEIC, AVIF and camera RAW pictures.
The user interface is Japanese.
In a Wayland session it runs on XWayland, where window places, staying on top
and the keyboard work as on X11; without XWayland it runs as a native Wayland
client (with qt6-wayland), where the desktop places its windows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, timgm6mb-soundfont | fluid-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, qt6-wayland")
# The program's libraries are private (its own folder, found through its run path), but
# CPack adds ldconfig calls for any library below /usr/lib: the package is built again
# without those scripts, as it needs none.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebWithoutLdconfig.cmake)
include(CPack)
