# The art cache: renders the compiled SVG art (rolvex_assets) into images of exact size.
add_library(rolvex_ui_art STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ArtCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtCache.h)
# The folder above this one is src/, so headers are included as "ui/ArtCache.h".
target_include_directories(rolvex_ui_art PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(rolvex_ui_art PUBLIC Qt6::Gui Qt6::Svg rolvex_assets)
