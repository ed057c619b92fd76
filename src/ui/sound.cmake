# rolvex_ui_sound: the production sound player over Qt Multimedia (one QAudioSink).
# Included by src/ui/CMakeLists.txt.
add_library(rolvex_ui_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WavSegments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavSegments.h
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.h)
target_link_libraries(rolvex_ui_sound PUBLIC Qt6::Core Qt6::Multimedia)
# The folder above this one is src/: headers are included as "ui/...".
target_include_directories(rolvex_ui_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)

# The same player as a plugin that the game loads after its first frame, so that start-up
# does not wait for Qt Multimedia and the audio libraries it pulls in.
add_library(rolvex_sound MODULE
  ${CMAKE_CURRENT_LIST_DIR}/WavSegments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundPlugin.cpp)
target_link_libraries(rolvex_sound PRIVATE Qt6::Core Qt6::Multimedia)
target_include_directories(rolvex_sound PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
set_target_properties(rolvex_sound PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ROLVEX_DATA_DIR} PREFIX "lib")
