# cmake -DNM=<nm> -DOUT=<file> -DOBJECTS=<objects;...> -P AudioImports.cmake
# Writes a linker option file with "-u NAME" for every C function the objects define: the
# engine's stand-ins for the functions of the libraries it opens on first use.
execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${OBJECTS}
  OUTPUT_VARIABLE _symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)[A-Za-z][A-Za-z0-9_]* T" _defined "${_symbols}")
set(_options "")
foreach(_entry IN LISTS _defined)
  string(REGEX REPLACE "^\n?([A-Za-z0-9_]+) T$" "\\1" _name "${_entry}")
  string(APPEND _options "-u ${_name}\n")
endforeach()
if(_options STREQUAL "")
  message(FATAL_ERROR "no library functions found in ${OBJECTS}")
endif()
file(WRITE ${OUT}.new "${_options}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
