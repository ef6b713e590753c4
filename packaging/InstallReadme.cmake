# Installs README.md into the documentation folder together with every file it links to, so that no
# link of the installed copy leads to a file that is not there. The user guide's pictures are installed
# in guide/ beside the guide already: a README picture that is one of them, by its place or by its
# content, is linked there instead of being installed twice.
# Run at install time; SOURCE_DIR, BINARY_DIR and DOCDIR (absolute, before DESTDIR) are set by the caller.
file(READ "${SOURCE_DIR}/README.md" readme)

file(GLOB guide_pictures RELATIVE "${SOURCE_DIR}/docs" "${SOURCE_DIR}/docs/guide/*.png")
foreach(picture IN LISTS guide_pictures)
  file(SHA256 "${SOURCE_DIR}/docs/${picture}" hash)
  set(guide_picture_${hash} "${picture}")
endforeach()

# Links to files of the project: no scheme (":"), and not only an anchor. The "](" of a link is marked
# first, since a "]" in a CMake list would join its items.
string(REPLACE "](" "@readme-link@(" marked "${readme}")
string(REGEX MATCHALL "@readme-link@\\([^):#][^):]*\\)" links "${marked}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
  string(REGEX REPLACE "^@readme-link@\\(([^)#]*).*\\)$" "\\1" target "${link}")
  if(NOT EXISTS "${SOURCE_DIR}/${target}")
    message(FATAL_ERROR "README.md links to ${target}, which is not in the project")
  endif()
  file(SHA256 "${SOURCE_DIR}/${target}" hash)
  if(DEFINED guide_picture_${hash})
    string(REPLACE "](${target})" "](${guide_picture_${hash}})" readme "${readme}")
  else()
    get_filename_component(folder "${target}" DIRECTORY)
    file(INSTALL "${SOURCE_DIR}/${target}" DESTINATION "${DOCDIR}/${folder}")
  endif()
endforeach()
file(WRITE "${BINARY_DIR}/installed-readme/README.md" "${readme}")
file(INSTALL "${BINARY_DIR}/installed-readme/README.md" DESTINATION "${DOCDIR}")
