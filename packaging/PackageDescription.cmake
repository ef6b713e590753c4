# Read by cpack: the package's summary and long description, which the build wrote from the string
# table (first line the summary, the rest the paragraphs).
file(STRINGS "${CPACK_KELMORA_DESCRIPTION_FILE}" kelmora_lines)
# file(STRINGS) drops empty lines: the paragraphs are separated by a line of one dot in the file.
list(POP_FRONT kelmora_lines CPACK_PACKAGE_DESCRIPTION_SUMMARY)
list(JOIN kelmora_lines "\n" CPACK_PACKAGE_DESCRIPTION)
# The DEB generator writes the summary, then this below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
