# rolvex_ui_sound: the production sound player over PulseAudio's client library (libpulse).
# Included by src/ui/CMakeLists.txt.
find_package(PkgConfig REQUIRED)
# GLOBAL: the tests link the player from their own folders.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)

add_library(rolvex_ui_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WavSegments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavSegments.h
  ${CMAKE_CURRENT_LIST_DIR}/PulseSoundPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseSoundPlayer.h)
target_link_libraries(rolvex_ui_sound PUBLIC Qt6::Core PkgConfig::PULSE)
# The folder above this one is src/: headers are included as "ui/...".
target_include_directories(rolvex_ui_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
# Also linked into the plugin below, a shared object.
set_target_properties(rolvex_ui_sound PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The player as a plugin that the game loads after its first frame, so that start-up does
# not wait for libpulse and the libraries it pulls in.
add_library(rolvex_sound MODULE ${CMAKE_CURRENT_LIST_DIR}/SoundPlugin.cpp)
target_link_libraries(rolvex_sound PRIVATE rolvex_ui_sound)
set_target_properties(rolvex_sound PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ROLVEX_DATA_DIR} PREFIX "lib")
