# cmake -DTYPES=<file of MIME types, one a line> -DIN=<template> -DOUT=<file> -P FillMimeTypes.cmake
# Fills @SONVIRA_DESKTOP_MIME_TYPES@ (a desktop entry's list) and @SONVIRA_METAINFO_MIME_TYPES@
# (AppStream's <mediatype> elements) into a template.
file(STRINGS ${TYPES} _types)
list(JOIN _types ";" SONVIRA_DESKTOP_MIME_TYPES)
string(APPEND SONVIRA_DESKTOP_MIME_TYPES ";")
set(SONVIRA_METAINFO_MIME_TYPES "")
foreach(_type IN LISTS _types)
  string(APPEND SONVIRA_METAINFO_MIME_TYPES "    <mediatype>${_type}</mediatype>\n")
endforeach()
string(STRIP "${SONVIRA_METAINFO_MIME_TYPES}" SONVIRA_METAINFO_MIME_TYPES)
configure_file(${IN} ${OUT} @ONLY)
