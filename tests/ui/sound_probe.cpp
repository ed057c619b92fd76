// sound_probe: plays segments of a WAV file through PulseSoundPlayer, for the real-sound test.
// Usage: sound_probe <wav> <step>...   where a step is
//   play:FROM:TO          play the segment [FROM, TO) ms and go straight on
//   notify:FROM:TO        play it with notify and wait for the report
//   cue:FROM:TO           play it with notify and go straight on (the next play is to cut
//                         it off, so no report may come for it)
//   wait:MS               let the event loop run for MS milliseconds
// Prints "finished <ms>" or "failed <ms>" (since that play) for each notified play, and at
// the end "span <ms>", the time from the first play to the last.
// Exit codes: 0 done, 1 bad arguments, 2 cannot open, 3 a play failed, 4 no report in time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/PulseSoundPlayer.h"

namespace {

struct Step {
  enum Kind { Play, Notify, Cue, Wait } kind;
  int a = 0;
  int b = 0;
};

bool parse(const QString& text, Step& step) {
  const QStringList parts = text.split(':');
  bool ok1 = false, ok2 = true;
  if (parts.size() == 2 && parts[0] == "wait") {
    step = {Step::Wait, parts[1].toInt(&ok1), 0};
  } else if (parts.size() == 3 && (parts[0] == "play" || parts[0] == "notify" || parts[0] == "cue")) {
    const Step::Kind kind = parts[0] == "play" ? Step::Play : parts[0] == "cue" ? Step::Cue : Step::Notify;
    step = {kind, parts[1].toInt(&ok1), parts[2].toInt(&ok2)};
  }
  return ok1 && ok2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<Step> steps;
  for (int i = 2; i < argc; ++i) {
    Step step{};
    if (!parse(QString::fromLocal8Bit(argv[i]), step)) {
      std::fprintf(stderr, "sound_probe: bad step %s\n", argv[i]);
      return 1;
    }
    steps.push_back(step);
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_probe <wav> play:FROM:TO|notify:FROM:TO|cue:FROM:TO|wait:MS ...\n");
    return 1;
  }

  ui::PulseSoundPlayer player;
  if (!player.open(QString::fromLocal8Bit(argv[1]))) {
    std::puts("cannot open");
    return 2;
  }
  QElapsedTimer sincePlay, sinceFirst;
  qint64 span = 0;
  std::size_t next = 0;
  std::function<void()> runNext;
  runNext = [&] {
    if (next == steps.size()) {
      std::printf("span %lld\n", static_cast<long long>(span));
      app.exit(0);
      return;
    }
    const Step step = steps[next++];
    if (step.kind == Step::Wait) {
      QTimer::singleShot(step.a, runNext);
      return;
    }
    if (!sinceFirst.isValid()) sinceFirst.start();
    span = sinceFirst.elapsed();
    sincePlay.start();
    player.play(step.a, step.b, step.kind != Step::Play);
    if (step.kind != Step::Notify) QTimer::singleShot(0, runNext);
  };
  player.finished = [&] {
    std::printf("finished %lld\n", static_cast<long long>(sincePlay.elapsed()));
    QTimer::singleShot(0, runNext);
  };
  player.failed = [&] {
    std::printf("failed %lld\n", static_cast<long long>(sincePlay.elapsed()));
    app.exit(3);
  };
  // However the steps add up, a report that has not come within a minute never will.
  QTimer::singleShot(60000, [&] {
    std::puts("no report");
    app.exit(4);
  });
  QTimer::singleShot(0, runNext);
  // The player is let go on the way out, with the application still there, as the game
  // does: a teardown that crashes or hangs fails the test.
  const int rc = app.exec();
  std::fflush(stdout);
  return rc;
}
