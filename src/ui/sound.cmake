# rolvex_ui_sound: the production sound player over Qt Multimedia (one QAudioSink).
# Included by src/ui/CMakeLists.txt.
add_library(rolvex_ui_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.h)
target_link_libraries(rolvex_ui_sound PUBLIC Qt6::Core Qt6::Multimedia)
# The folder above this one is src/: headers are included as "ui/...".
target_include_directories(rolvex_ui_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
