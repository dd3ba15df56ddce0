// Nothing: the libraries and functions this stand-in imports are given to the linker by the
// build (cmake/Packaging.cmake), for dpkg-shlibdeps to read.
