# The art cache test: every named picture, every element id the code asks for, strip sizes.
add_executable(test_art ${CMAKE_CURRENT_LIST_DIR}/test_art.cpp)
target_link_libraries(test_art PRIVATE rolvex_ui_art GTest::gtest)
gtest_discover_tests(test_art DISCOVERY_TIMEOUT 60)
