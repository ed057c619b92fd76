// Main of the sound tests: a QCoreApplication whose sound player can reach no sound server,
// so the player's paths without a server run the same on every machine.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  // Set before the player first talks to PulseAudio. A server named explicitly is never
  // autospawned, so this socket that cannot exist means: no sound server at all.
  qputenv("PULSE_SERVER", "unix:/nonexistent/rolvex-tests-have-no-sound-server");
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
