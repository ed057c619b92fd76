# The scene art test: the stations, strips, persons, trains and pointer frame of the main game.
add_executable(test_scene_art ${CMAKE_CURRENT_LIST_DIR}/test_scene_art.cpp)
target_link_libraries(test_scene_art PRIVATE rolvex_ui_art GTest::gtest)
gtest_discover_tests(test_scene_art DISCOVERY_TIMEOUT 60)
