// libFuzzer target: the layout file reader fed any bytes, in pieces as a file arrives.
// The pieces must not change what is read; what is read is a table the game can show and
// write back unchanged; and the clockwork train runs over it, with the markers wherever
// the file put them, without leaving the track map or overflowing anything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toyrail/Layout.h"
#include "toyrail/TrackMap.h"
#include "toyrail/Train.h"

namespace {

using namespace toyrail;

void check(bool ok) {
  if (!ok) std::abort();
}

struct QuietHost : TrainHost {
  void moveLoco(int x, int y) override { check(x >= 0 && y >= 0 && x < kLayoutWidth && y < kLayoutHeight); }
  void showFrame(int p) override { check(p >= 0 && p < 36); }
  void playSound(int) override {}
  void pause(int) override {}
  bool quitting() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Layout whole = ParseLayoutText(bytes);

  // The same bytes in pieces whose lengths come from the input itself.
  LayoutFileReader pieces;
  for (size_t at = 0, i = 0; at < size; ++i) {
    const size_t len = 1 + (size > 0 ? data[i % size] % 97 : 0);
    pieces.feed(bytes.substr(at, len));
    at += len;
  }
  check(pieces.finish() == whole);

  for (const auto& row : whole.kind)
    for (int kind : row) check(kind >= 0 && kind <= kMaxKind);

  // Written back and read again, the table is the same.
  check(ParseLayoutText(LayoutFileText(whole)) == whole);

  // Kept from input to input: drawing a layout puts every tile of it on the map (the tiles
  // the last input left in the same places stay as they are).
  static TrackMap map(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map, whole);
  QuietHost host;
  Train train(whole, map, host);
  train.UpdateMarkerZones(whole.sound, whole.wind, 0, 70);
  train.FindStart();
  train.s.running = true;
  for (int tick = 0; tick < 400; ++tick) {
    const TickResult r = train.Tick();
    check(train.s.runDistance >= 0);
    if (!r.goOn) break;
  }
  return 0;
}
