# Installing the desktop game and packing it as a .deb.
#
#   cmake --install build --prefix P    P/bin/beauty-salon, P/share/beauty-salon/assets, the
#                                       desktop entry, the icons and the AppStream metainfo
#   (cd build && cpack -G DEB)          beauty-salon_VERSION_ARCH.deb, installing under /usr
#
# The installed program finds its assets from its own place (app/AssetFolder.h), so the prefix
# can be anywhere; build/salon keeps using build/assets beside it.
include(GNUInstallDirs)

set(SALON_PACKAGE beauty-salon)  # the package, the installed program and its data folder
set(SALON_APP_ID org.beautysalon.BeautySalon)  # desktop entry, icon and metainfo names
set(SALON_ICON_SIZES 48 64 128 256 512)  # icon_N.png made by tools/assetgen/art/app_icon.cpp
set(SALON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${SALON_PACKAGE})

cmake_path(RELATIVE_PATH SALON_DATA_DIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
           OUTPUT_VARIABLE SALON_ASSETS_FROM_BIN)
target_compile_definitions(salon PRIVATE SALON_INSTALLED_ASSETS="${SALON_ASSETS_FROM_BIN}/assets"
                                         SALON_VERSION="${PROJECT_VERSION}")

install(PROGRAMS $<TARGET_FILE:salon> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${SALON_PACKAGE})
# A renamed program is a plain file to install(), so `--strip` (and CPack) strip it here.
install(CODE "
  set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${SALON_PACKAGE}\")
  if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"${CMAKE_STRIP}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# The icons are made with the assets but are the desktop's, not the game's.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${SALON_DATA_DIR}/assets
        PATTERN "icon_*.png" EXCLUDE)
foreach(size IN LISTS SALON_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/assets/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SALON_APP_ID}.png)
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/packaging/beauty-salon.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${SALON_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/beauty-salon.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${SALON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SALON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SALON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The .deb. Its dependencies are what dpkg-shlibdeps finds the program linked against.
set(CPACK_PACKAGE_NAME ${SALON_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Beauty Salon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "beauty-salon game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "A touch-screen game for young children, played with a finger or the mouse and without
reading: a street of shops, a facial spa, a make-up room with finger painting, a dress-up
room, a show stage and a photo of the finished look.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Beauty Salon developers <salon@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
