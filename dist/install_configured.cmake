# Runs inside `cmake --install` (and cpack): writes each template of
# DAYBRITE_INSTALL_TIME_FILES ("TEMPLATE|FOLDER" entries) into FOLDER under
# the prefix, with @BINDIR@ the installed programs' folder, and records it in
# the install manifest.
set(BINDIR "${CMAKE_INSTALL_PREFIX}/${DAYBRITE_BINDIR_NAME}")
foreach(entry IN LISTS DAYBRITE_INSTALL_TIME_FILES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 template)
  list(GET parts 1 folder)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}/${name}")
  message(STATUS "Installing: ${target}")
  configure_file("${template}" "${target}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endforeach()
