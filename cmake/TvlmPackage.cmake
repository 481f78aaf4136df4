# The Debian package (cpack -G DEB): the module in /usr/lib/vst, the manual and the licences under
# /usr/share/doc/tarvelo-meter, the help setting as a configuration file, dependencies computed from
# the shared libraries by dpkg-shlibdeps.
if(WIN32 OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(_tvlm_deb_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging/deb)
set(_tvlm_deb_stage ${CMAKE_BINARY_DIR}/packaging)

# Debian wants its own copyright file: ours, then the embedded font's paragraphs.
set(_tvlm_copyright "")
file(READ ${_tvlm_deb_dir}/copyright.in _tvlm_copyright)
if(EXISTS "${TVLM_GUI_FONT_LICENSE}")
  file(READ "${TVLM_GUI_FONT_LICENSE}" _tvlm_font_copyright)
  # Drop the font's header paragraph; its files are the one font built into the module.
  string(FIND "${_tvlm_font_copyright}" "\n\n" _tvlm_header_end)
  if(_tvlm_header_end GREATER -1)
    math(EXPR _tvlm_header_end "${_tvlm_header_end} + 2")
    string(SUBSTRING "${_tvlm_font_copyright}" ${_tvlm_header_end} -1 _tvlm_font_copyright)
    string(REGEX REPLACE "^Files: [^\n]*" "Files: LiberationSans-Regular.ttf (embedded in TarveloMeter.so)"
           _tvlm_font_copyright "${_tvlm_font_copyright}")
    string(APPEND _tvlm_copyright "\n${_tvlm_font_copyright}")
  endif()
endif()
file(WRITE ${_tvlm_deb_stage}/copyright "${_tvlm_copyright}")

# A native package's changelog, compressed as Debian policy asks (-n: no time stamp, reproducible).
add_custom_command(OUTPUT ${_tvlm_deb_stage}/changelog.gz
  COMMAND gzip -9 -n -c ${_tvlm_deb_dir}/changelog > ${_tvlm_deb_stage}/changelog.gz
  DEPENDS ${_tvlm_deb_dir}/changelog VERBATIM)
add_custom_target(tvlm_package_docs ALL DEPENDS ${_tvlm_deb_stage}/changelog.gz)

install(FILES ${_tvlm_deb_stage}/copyright ${_tvlm_deb_stage}/changelog.gz DESTINATION share/doc/tarvelo-meter)

# cpack would otherwise build every test and benchmark first, one job at a time; the main job builds
# what the package holds itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelo-meter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_VENDOR "Tarvelo Audio Engineering")
set(CPACK_PACKAGE_CONTACT "Tarvelo Audio Engineering <packages@tarvelo.audio>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo level meter plug-in (VST 2.4) for mastering")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvelo Meter shows peak and A-weighted loudness bars on the plain, K20,
K14 and K12 scales, hold readouts with all-time maxima, overs counters with
clip lamps and the stereo correlation. It can replace the audio with K-scaled
calibration pink noise (full band or 500 to 2000 Hz). VST 2.4 hosts such as
Ardour load it from /usr/lib/vst.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_tvlm_deb_dir}/conffiles;${_tvlm_deb_dir}/postinst;${_tvlm_deb_dir}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The help setting lives at an absolute path (/etc), so the package is staged with DESTDIR and the
# install scripts see the real prefix /usr: the setting then names the installed manual.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
include(CPack)
