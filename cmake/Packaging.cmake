# Debian packages made by CPack (scripts/package): "sonvira", the player with its skins and
# desktop files, and "sonvira-ffmpeg", the FFmpeg decoder plug-in, which the player recommends
# and runs without. Their dependencies are what dpkg-shlibdeps finds the binaries need.
set(SONVIRA_PACKAGE_CONTACT "Sonvira developers <dev@sonvira.example.org>")
set(SONVIRA_PACKAGE_RELEASE 1)
set(SONVIRA_PACKAGE_VERSION ${PROJECT_VERSION}-${SONVIRA_PACKAGE_RELEASE})

# Each package carries its copyright and changelog, compressed as Debian keeps them.
set(_doc ${CMAKE_BINARY_DIR}/package-doc)
set(_changelog ${_doc}/changelog.Debian.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_doc}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/res/debian/changelog > ${_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/res/debian/changelog
  VERBATIM)
add_custom_target(sonvira_package_doc ALL DEPENDS ${_changelog})
foreach(_component player ffmpeg)
  set(_name sonvira)
  if(_component STREQUAL ffmpeg)
    set(_name sonvira-ffmpeg)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright ${_changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${_name} COMPONENT ${_component})
endforeach()

# The engine opens its decoder and sound-server libraries itself (AudioLibraries.h), so the
# player's binary names none of them. A stand-in module that imports the engine's functions of
# them, linked with them and nothing else, lets dpkg-shlibdeps find their packages and the
# versions those functions need; cpack reads them from it (PackageDepends.cmake.in).
set(_imports ${CMAKE_BINARY_DIR}/package-depends/audio-imports.ld)
add_custom_command(OUTPUT ${_imports}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUT=${_imports}
    "-DOBJECTS=$<FILTER:$<TARGET_OBJECTS:sonvira_audio>,INCLUDE,/Lazy[A-Za-z0-9]+\\.cpp\\.o$>"
    -P ${PROJECT_SOURCE_DIR}/cmake/AudioImports.cmake
  DEPENDS sonvira_audio ${PROJECT_SOURCE_DIR}/cmake/AudioImports.cmake
  VERBATIM)
add_custom_target(sonvira_audio_import_list DEPENDS ${_imports})
# The engine's folder finds these two for itself; its imported targets are its own.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
add_library(sonvira_audio_imports MODULE ${PROJECT_SOURCE_DIR}/cmake/audio_imports.cpp)
target_link_options(sonvira_audio_imports PRIVATE -nostdlib LINKER:--no-as-needed
  LINKER:@${_imports})
target_link_libraries(sonvira_audio_imports PRIVATE PkgConfig::SNDFILE PkgConfig::PULSE
  PkgConfig::MPG123 PkgConfig::SAMPLERATE)
set_target_properties(sonvira_audio_imports PROPERTIES AUTOMOC OFF LINK_DEPENDS ${_imports}
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/package-depends)
add_dependencies(sonvira_audio_imports sonvira_audio_import_list)
set(SONVIRA_AUDIO_IMPORTS $<TARGET_FILE:sonvira_audio_imports>)
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake.in
  ${CMAKE_BINARY_DIR}/package-depends/PackageDepends.cmake.gen @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package-depends/PackageDepends.cmake
  INPUT ${CMAKE_BINARY_DIR}/package-depends/PackageDepends.cmake.gen)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package-depends/PackageDepends.cmake)

# What the packages hold; cpack builds nothing itself, so that packaging a tree built for the
# player alone does not build the tests.
add_custom_target(sonvira_package_files)
add_dependencies(sonvira_package_files sonvira sonvira_ffmpeg sonvira_desktop_files
  sonvira_package_doc sonvira_audio_imports)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonvira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sonvira developers")
set(CPACK_PACKAGE_CONTACT ${SONVIRA_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL player ffmpeg)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SONVIRA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SONVIRA_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sonvira.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# CPack indents the lines after the first and marks the empty ones.
set(CPACK_DEBIAN_PLAYER_PACKAGE_NAME sonvira)
# Not libraries, so no dependency of a binary: the plug-in, a font with the interface's Chinese,
# Qt's own texts in Chinese; a Wayland session without XWayland, and the sound server.
set(CPACK_DEBIAN_PLAYER_PACKAGE_RECOMMENDS
  "sonvira-ffmpeg, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PLAYER_PACKAGE_SUGGESTS "qt6-wayland, pipewire-pulse | pulseaudio")
set(CPACK_DEBIAN_PLAYER_DESCRIPTION "small, fast music player with a Chinese interface
Sonvira (澜岫音乐伴侣) plays MP3, FLAC, APE, WavPack, WMA, Ogg Vorbis,
Opus, M4A/AAC, DSD and more from a playlist, shows synchronized lyrics in
its window or over the desktop, changes its look with skins, and answers
media keys and the desktop's sound menu over MPRIS. It plays through
PulseAudio or PipeWire.

澜岫音乐伴侣是一个小巧快速的音乐播放器，界面为中文：从播放列表播放
MP3、FLAC、APE、WavPack、WMA、Ogg Vorbis、Opus、M4A/AAC、DSD 等音乐，在窗口上或
桌面上同步显示歌词，可换用皮肤，并通过 MPRIS 响应媒体键和桌面的声音菜单。

WMA, APE, WavPack, Opus, M4A/AAC, DSD and other formats are decoded by
the plug-in in sonvira-ffmpeg.
WMA、APE、WavPack、Opus、M4A/AAC、DSD 等格式由 sonvira-ffmpeg 中的插件解码。")

set(CPACK_DEBIAN_FFMPEG_PACKAGE_NAME sonvira-ffmpeg)
set(CPACK_DEBIAN_FFMPEG_PACKAGE_DEPENDS "sonvira (= ${SONVIRA_PACKAGE_VERSION})")
set(CPACK_DEBIAN_FFMPEG_DESCRIPTION "FFmpeg decoder plug-in for the Sonvira music player
Lets Sonvira (澜岫音乐伴侣) play WMA, APE, WavPack, Opus, M4A/AAC, DSD
and other formats by decoding them with FFmpeg's libraries. Without it the
player runs and plays what libsndfile and libmpg123 decode (MP3, WAV,
FLAC, Ogg Vorbis, AIFF ...).

让澜岫音乐伴侣通过 FFmpeg 的库播放 WMA、APE、WavPack、Opus、M4A/AAC、
DSD 等格式。
没有它时播放器照常运行，播放 libsndfile 和 libmpg123 能解码的格式
（MP3、WAV、FLAC、Ogg Vorbis、AIFF 等）。")

include(CPack)
