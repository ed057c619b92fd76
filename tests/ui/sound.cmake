# Tests of the sound player and of tog.wav; included by tests/ui/CMakeLists.txt.

# Unit tests: the WAV decoder and segments on generated files, the player without a sound
# server, and (when the synthesiser is part of the build) tog.wav itself.
set(sound_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/sound_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_sound.cpp)
if(TARGET tog_wav)
  list(APPEND sound_test_sources ${CMAKE_CURRENT_LIST_DIR}/test_tog_wav.cpp)
endif()
add_executable(sound_tests ${sound_test_sources})
target_link_libraries(sound_tests PRIVATE rolvex_ui_sound GTest::gtest)
if(TARGET tog_wav)
  target_compile_definitions(sound_tests PRIVATE
    ROLVEX_TOG_WAV="${ROLVEX_DATA_DIR}/tog.wav"
    ROLVEX_SYNTH="$<TARGET_FILE:rolvex_synth>")
  add_dependencies(sound_tests tog_wav)
endif()
gtest_discover_tests(sound_tests DISCOVERY_TIMEOUT 60)

# Real sound: a private PulseAudio with a null sink, recorded while sound_probe plays.
add_executable(sound_probe ${CMAKE_CURRENT_LIST_DIR}/sound_probe.cpp)
target_link_libraries(sound_probe PRIVATE rolvex_ui_sound)
if(TARGET tog_wav)
  add_dependencies(sound_probe tog_wav)
  # The main game's probe (tests/maingame) adds the sound option's case when it is built.
  add_test(NAME RealSound
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_sound_test.sh
            $<TARGET_FILE:sound_probe> ${ROLVEX_DATA_DIR}/tog.wav
            $<$<TARGET_EXISTS:game_sound_probe>:$<TARGET_FILE:game_sound_probe>>)
  set_tests_properties(RealSound PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS sound)
endif()
