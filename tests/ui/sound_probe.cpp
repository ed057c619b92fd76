// sound_probe: plays segments of a WAV file through QtSoundPlayer, for the real-sound test.
// Usage: sound_probe <wav> <fromMs> <toMs> <notify 0|1|none> [<afterMs> <fromMs2> <toMs2>]
// With the optional three, a second segment (always with notify) starts afterMs into the
// first and cuts it off. Prints "finished <ms>" or "failed <ms>" (time since the last
// play) when the player reports; without notify it waits out the segment and prints
// "played". With none it opens the file, plays nothing for a second and prints "silent".
// Exit codes: 0 finished, played or silent, 2 cannot open, 3 failed, 4 no report.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/QtSoundPlayer.h"

// Qt 6.4 tears its PulseAudio connection down in a static destructor without holding the
// connection's lock, which now and then aborts the process on the way out; nothing is left
// to clean up here, so leave without running static destructors.
namespace {
[[noreturn]] void quit(int rc) {
  std::fflush(stdout);
  std::_Exit(rc);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5 && argc != 8) {
    std::fprintf(stderr, "usage: sound_probe <wav> <fromMs> <toMs> <notify 0|1|none> [<afterMs> <fromMs2> <toMs2>]\n");
    return 1;
  }
  const int from = std::atoi(argv[2]);
  const int to = std::atoi(argv[3]);
  const bool playNothing = std::strcmp(argv[4], "none") == 0;
  const bool notify = !playNothing && std::atoi(argv[4]) != 0;
  const bool second = argc == 8;

  ui::QtSoundPlayer player;
  if (!player.open(QString::fromLocal8Bit(argv[1]))) {
    std::puts("cannot open");
    return 2;
  }
  QElapsedTimer sincePlay;
  player.finished = [&] {
    std::printf("finished %lld\n", static_cast<long long>(sincePlay.elapsed()));
    app.exit(0);
  };
  player.failed = [&] {
    std::printf("failed %lld\n", static_cast<long long>(sincePlay.elapsed()));
    app.exit(3);
  };

  if (playNothing) {
    QTimer::singleShot(1000, [&] {
      std::puts("silent");
      app.exit(0);
    });
    quit(app.exec());
  }
  QTimer::singleShot(0, [&] {
    sincePlay.start();
    player.play(from, to, notify);
  });
  int longest = to - from;
  if (second) {
    const int after = std::atoi(argv[5]);
    const int from2 = std::atoi(argv[6]);
    const int to2 = std::atoi(argv[7]);
    QTimer::singleShot(after, [&, from2, to2] {
      sincePlay.start();
      player.play(from2, to2, true);
    });
    longest = std::max(longest, after + to2 - from2);
  } else if (!notify) {
    QTimer::singleShot(to - from + 400, [&] {
      std::puts("played");
      app.exit(0);
    });
  }
  QTimer::singleShot(longest + 8000, [&] {
    std::puts("no report");
    app.exit(4);
  });
  quit(app.exec());
}
