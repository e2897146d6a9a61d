# The Debian package: `cpack -G DEB` in the build folder, after the build.
# It installs the program as a system program: /usr/bin/zorvik, what comes with it under
# /usr/share/zorvik, the desktop entry, icons, manual page and AppStream data in the freedesktop
# places. The clerk's data goes to ~/.local/share/zorvik at first start (the program tells a
# system install by <prefix>/share/zorvik beside its bin folder). These rules are the "deb"
# component and are left out of a plain `cmake --install`, which lays out a portable folder.
set(_deb COMPONENT deb EXCLUDE_FROM_ALL)

install(TARGETS zorvik RUNTIME DESTINATION bin ${_deb})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/help/ DESTINATION share/zorvik/help ${_deb})
# The stand-in signing program is a machine program, so it lives under lib, not share.
install(TARGETS sbersign RUNTIME DESTINATION lib/zorvik ${_deb})
install(FILES ${CMAKE_SOURCE_DIR}/data/zorvik.desktop DESTINATION share/applications ${_deb})
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zorvik-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zorvik.png ${_deb})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zorvik.svg DESTINATION share/icons/hicolor/scalable/apps ${_deb})
install(FILES ${CMAKE_SOURCE_DIR}/data/package/ru.zorvik.Zorvik.metainfo.xml DESTINATION share/metainfo ${_deb})

# Debian keeps manual pages and changelogs compressed, without a time stamp in the gzip header.
find_program(ZORVIK_GZIP gzip REQUIRED)
set(_man_gz ${CMAKE_BINARY_DIR}/package/zorvik.1.gz)
set(_changelog_gz ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${_man_gz} ${_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND sh -c "${ZORVIK_GZIP} -9 -n -c '${CMAKE_SOURCE_DIR}/data/package/zorvik.1' > '${_man_gz}'"
  COMMAND sh -c "${ZORVIK_GZIP} -9 -n -c '${CMAKE_SOURCE_DIR}/data/package/changelog' > '${_changelog_gz}'"
  DEPENDS ${CMAKE_SOURCE_DIR}/data/package/zorvik.1 ${CMAKE_SOURCE_DIR}/data/package/changelog
  VERBATIM)
add_custom_target(zorvik_package_docs ALL DEPENDS ${_man_gz} ${_changelog_gz})
install(FILES ${_man_gz} DESTINATION share/man/man1 ${_deb})
install(FILES ${CMAKE_SOURCE_DIR}/data/package/copyright ${_changelog_gz} DESTINATION share/doc/zorvik ${_deb})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Зорвик")
set(CPACK_PACKAGE_CONTACT "Разработчики программы Зорвик <support@zorvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "salary lists for a bank's salary project (Russian)")
set(CPACK_PACKAGE_DESCRIPTION
  "Зорвик keeps a directory of employees with their bank account numbers,\n composes a payroll list and forms it into the bank's list file (a DBF table\n in CP866), keeps, archives, signs and copies these files for the bank.\n The program speaks Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};zorvik;deb;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zorvik.example/")
# Debian's own file modes: folders 0755, files 0644, programs 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
include(CPack)
