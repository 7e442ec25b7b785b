# What a player installs, and the Debian package around it (`cmake --build BUILD --target package`;
# scripts/package.sh makes the release build first). The layout matches what the game looks for at run
# time: bin/sluice finds its content in ../share/sluice/content.
install(TARGETS sluice RUNTIME DESTINATION bin)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION share/sluice/content)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/sluice.desktop" DESTINATION share/applications)

# The icon is the blue slime, drawn by our own renderer from the skin content at build time.
set(SLUICE_ICON "${CMAKE_BINARY_DIR}/sluice.png")
add_custom_command(OUTPUT "${SLUICE_ICON}"
                   COMMAND sluice_make_icon --content-dir "${SLUICE_CONTENT_DIR}" "${SLUICE_ICON}" 256
                   DEPENDS sluice_make_icon "${SLUICE_CONTENT_DIR}/Skin/Blue/DataAsset_Blue.json"
                   COMMENT "Drawing the icon")
add_custom_target(sluice_icon ALL DEPENDS "${SLUICE_ICON}")
install(FILES "${SLUICE_ICON}" DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sluice)
set(CPACK_PACKAGE_VENDOR "Sluice")
set(CPACK_PACKAGE_CONTACT "Sluice developers <sluice@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual physics puzzle: pull the pins so each cup fills with its own colour")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps finds the libraries (SDL2, SDL2_ttf, SDL2_image, Box2D, SQLite); the fonts are read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
