// Tests of the sound player: the WAV decoder on generated files, segment extraction, and
// PulseSoundPlayer's behaviour when there is no sound server (callbacks, never a hang).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <string>
#include <vector>

#include "ui/PulseSoundPlayer.h"

namespace {

// Everything a test may want to get wrong in a WAV file.
struct WavFields {
  std::string riff = "RIFF";
  std::string wave = "WAVE";
  quint16 format = 1;
  quint16 channels = 1;
  quint32 rate = 22050;
  quint16 blockAlign = 2;
  quint16 bits = 16;
  quint32 fmtSize = 16;          // 40 with the extensible tail
  quint16 subFormat = 1;         // only with format 0xFFFE
  std::vector<qint16> samples{0, 1000, -1000, 32767, -32768, 7};
  bool listChunkFirst = false;   // an odd-sized chunk before fmt, padded to even
  bool dataBeforeFmt = false;
  bool withFmt = true;
  bool withData = true;
  qint64 dataSizeDelta = 0;      // the data header claims this many bytes more
  quint32 riffSize = 0;          // writers that stream leave it 0
};

void put16(QByteArray& b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}

void put32(QByteArray& b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

QByteArray makeWav(const WavFields& s) {
  QByteArray fmt("fmt ");
  put32(fmt, s.fmtSize);
  put16(fmt, s.format);
  put16(fmt, s.channels);
  put32(fmt, s.rate);
  put32(fmt, s.rate * s.blockAlign);
  put16(fmt, s.blockAlign);
  put16(fmt, s.bits);
  if (s.fmtSize >= 40) {
    put16(fmt, 22);         // size of the extension
    put16(fmt, s.bits);     // valid bits
    put32(fmt, 0x4);        // channel mask: front centre
    put16(fmt, s.subFormat);
    fmt.append(QByteArray::fromHex("000000001000800000aa00389b71"));
  } else {
    fmt.append(QByteArray(static_cast<qsizetype>(s.fmtSize) - 16, '\0'));
  }
  QByteArray data("data");
  put32(data, static_cast<quint32>(2 * static_cast<qint64>(s.samples.size()) + s.dataSizeDelta));
  for (qint16 v : s.samples) put16(data, static_cast<quint16>(v));

  QByteArray out(s.riff.c_str(), 4);
  put32(out, s.riffSize);
  out.append(s.wave.c_str(), 4);
  if (s.listChunkFirst) {
    out.append("LIST");
    put32(out, 3);
    out.append("abc");
    out.append('\0');
  }
  if (s.dataBeforeFmt && s.withData) out.append(data);
  if (s.withFmt) out.append(fmt);
  if (!s.dataBeforeFmt && s.withData) out.append(data);
  return out;
}

class SoundFileTest : public ::testing::Test {
 protected:
  QString write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QString("f%1.wav").arg(++count_));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
  int count_ = 0;
};

TEST_F(SoundFileTest, OpensOnlyMonoSixteenBitPcm) {
  struct Case {
    const char* what;
    std::function<void(WavFields&)> change;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"plain mono 16-bit", [](WavFields&) {}, true},
      {"any rate: 8000", [](WavFields& s) { s.rate = 8000; }, true},
      {"any rate: 48000", [](WavFields& s) { s.rate = 48000; }, true},
      {"extensible PCM", [](WavFields& s) { s.format = 0xFFFE; s.fmtSize = 40; }, true},
      {"chunk before fmt, padded", [](WavFields& s) { s.listChunkFirst = true; }, true},
      {"data before fmt", [](WavFields& s) { s.dataBeforeFmt = true; }, true},
      {"larger fmt chunk", [](WavFields& s) { s.fmtSize = 18; }, true},
      {"stereo", [](WavFields& s) { s.channels = 2; s.blockAlign = 4; }, false},
      {"8-bit", [](WavFields& s) { s.bits = 8; s.blockAlign = 1; }, false},
      {"24-bit", [](WavFields& s) { s.bits = 24; s.blockAlign = 3; }, false},
      {"float", [](WavFields& s) { s.format = 3; }, false},
      {"extensible float", [](WavFields& s) { s.format = 0xFFFE; s.fmtSize = 40; s.subFormat = 3; }, false},
      {"mu-law", [](WavFields& s) { s.format = 7; }, false},
      {"rate 0", [](WavFields& s) { s.rate = 0; }, false},
      {"block align wrong", [](WavFields& s) { s.blockAlign = 4; }, false},
      {"fmt chunk too short", [](WavFields& s) { s.fmtSize = 14; }, false},
      {"not RIFF", [](WavFields& s) { s.riff = "RIFX"; }, false},
      {"not WAVE", [](WavFields& s) { s.wave = "AVI "; }, false},
      {"no fmt chunk", [](WavFields& s) { s.withFmt = false; }, false},
      {"no data chunk", [](WavFields& s) { s.withData = false; }, false},
      {"no samples", [](WavFields& s) { s.samples.clear(); }, false},
      {"data cut short", [](WavFields& s) { s.dataSizeDelta = 10; }, false},
  };
  for (const Case& c : cases) {
    WavFields fields;
    c.change(fields);
    ui::PulseSoundPlayer player;
    EXPECT_EQ(player.open(write(makeWav(fields))), c.opens) << c.what;
    EXPECT_EQ(player.isOpen(), c.opens) << c.what;
  }
}

TEST_F(SoundFileTest, ShortAndMissingFilesDoNotOpen) {
  const QByteArray good = makeWav(WavFields{});
  ui::PulseSoundPlayer player;
  for (qsizetype cut : {qsizetype{0}, qsizetype{11}, qsizetype{20}, good.size() - 1}) {
    EXPECT_FALSE(player.open(write(good.left(cut)))) << "cut to " << cut << " bytes";
  }
  EXPECT_FALSE(player.open(dir_.filePath("missing.wav")));
  // A failed open leaves nothing of the file before it.
  ASSERT_TRUE(player.open(write(good)));
  EXPECT_FALSE(player.open(dir_.filePath("missing.wav")));
  EXPECT_FALSE(player.isOpen());
  ASSERT_TRUE(player.open(write(good)));
  player.close();
  EXPECT_FALSE(player.isOpen());
}

TEST(WavDecode, SamplesAndRateComeThroughExactly) {
  WavFields fields;
  fields.rate = 11025;
  fields.listChunkFirst = true;
  QBuffer file;
  file.setData(makeWav(fields));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto sound = ui::parseWav(file);
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->rate, 11025);
  EXPECT_EQ(ui::readSamples(file, *sound, {0, sound->count}),
            (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768, 7}));
  EXPECT_EQ(ui::readSamples(file, *sound, {2, 4}), (std::vector<std::int16_t>{-1000, 32767}));
  EXPECT_TRUE(ui::readSamples(file, *sound, {3, 3}).empty());
}

// A file of `count` samples 1000, 1001, ... at `rate`, open for reading.
struct RampFile {
  RampFile(int rate, int count) {
    WavFields fields;
    fields.rate = static_cast<quint32>(rate);
    fields.samples.clear();
    for (int i = 0; i < count; ++i) fields.samples.push_back(static_cast<qint16>(1000 + i));
    file.setData(makeWav(fields));
    file.open(QIODevice::ReadOnly);
    sound = *ui::parseWav(file);
  }
  QBuffer file;
  ui::WavSound sound;
};

TEST(SoundSegment, MillisecondsMapToSamplesAndAreClamped) {
  const ui::WavSound s{8000, 44, 800};  // 100 ms
  struct Case {
    int from, to;
    std::int64_t first, last;
  };
  const std::vector<Case> cases = {
      {10, 20, 80, 160},
      {0, 100, 0, 800},
      {90, 200, 720, 800},   // runs past the end: clamped
      {150, 200, 800, 800},  // wholly past the end: empty
      {-5, 10, 0, 80},
      {30, 20, 240, 240},    // backwards: empty
  };
  for (const Case& c : cases) {
    const ui::SampleRange r = ui::segmentRange(s, c.from, c.to);
    EXPECT_EQ(r.first, c.first) << c.from << ".." << c.to;
    EXPECT_EQ(r.last, c.last) << c.from << ".." << c.to;
  }
  // Rounds down, as the synthesiser writes: 13618 ms at 22050 Hz is sample 300276.9.
  const ui::WavSound big{22050, 44, 400000};
  EXPECT_EQ(ui::segmentRange(big, 13618, 13866).first, 300276);
  EXPECT_EQ(ui::segmentRange(big, 13618, 13866).last, 305745);
}

TEST(SoundSegment, PcmIsTheSegmentWithSoftEdges) {
  const int rate = 10000;
  RampFile ramped(rate, 2000);
  const ui::WavSound& s = ramped.sound;
  QBuffer& file = ramped.file;
  const QByteArray pcm = ui::segmentPcm(s, file, 50, 150);  // samples 500..1500
  const int length = 1000;
  const int ramp = rate * ui::kSoundEdgeFadeMs / 1000;
  ASSERT_EQ(pcm.size(), 2 * length);
  auto at = [&](int i) { return qFromLittleEndian<qint16>(pcm.constData() + 2 * i); };
  // Middle samples untouched, edges brought down to near silence; nothing after them.
  for (int i = ramp; i < length - ramp; ++i) ASSERT_EQ(at(i), 1500 + i) << i;
  EXPECT_LT(std::abs(at(0)), 1500 / ramp + 1);
  EXPECT_LT(std::abs(at(length - 1)), 2500 / ramp + 1);
  for (int i = 1; i < ramp; ++i) EXPECT_LE(at(i - 1), at(i));

  EXPECT_TRUE(ui::segmentPcm(s, file, 300, 400).isEmpty());
  // A segment shorter than two ramps still starts and ends quietly.
  const QByteArray tiny = ui::segmentPcm(s, file, 0, 1);
  ASSERT_EQ(tiny.size(), 2 * 10);
  EXPECT_LT(qFromLittleEndian<qint16>(tiny.constData()), 1000);
}

TEST(SoundSegment, AFileCutShortSinceItWasOpenedGivesNoSegment) {
  RampFile ramped(10000, 2000);
  QByteArray bytes = ramped.file.data();
  ramped.file.close();
  bytes.truncate(44 + 2 * 1200);  // the samples after 120 ms are gone
  ramped.file.setData(bytes);
  ASSERT_TRUE(ramped.file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ui::segmentPcm(ramped.sound, ramped.file, 50, 100).isEmpty());
  EXPECT_TRUE(ui::segmentPcm(ramped.sound, ramped.file, 100, 150).isEmpty());
}

// Runs the event loop for ms milliseconds.
void runEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Without a server the player learns so from its connection, on its own thread: reports
// come from the event loop some time after play(), but well inside this.
constexpr int kReportWithinMs = 1000;
// Once the first report is in, how long to go on listening for a second one.
constexpr int kSettleMs = 100;

// main() names a server socket that cannot exist: every test here runs without a server.
class NoServerTest : public SoundFileTest {
 protected:
  void SetUp() override {
    player_.finished = [this] { ++finished_; };
    player_.failed = [this] { ++failed_; };
  }
  int reports() const { return finished_ + failed_; }
  // Runs the event loop until `count` reports in all have come or the time is up, then
  // a little longer.
  void waitForReports(int count) {
    QElapsedTimer timer;
    timer.start();
    while (reports() < count && timer.elapsed() < kReportWithinMs) runEvents(5);
    runEvents(kSettleMs);
  }
  ui::PulseSoundPlayer player_;
  int finished_ = 0;
  int failed_ = 0;
};

TEST_F(NoServerTest, ANotifiedPlayFailsFromTheEventLoopNotInsidePlay) {
  ASSERT_TRUE(player_.open(write(makeWav(WavFields{}))));
  player_.play(0, 100, true);
  EXPECT_EQ(failed_, 0) << "reported inside play(): a caller marking itself busy afterwards would wait for ever";
  waitForReports(1);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(finished_, 0);
}

TEST_F(NoServerTest, EveryNotifiedPlayFailsNotJustTheFirst) {
  // The connection made when the file was opened has failed by the later plays; each of
  // them tries again and fails again, none waits for the watchdog.
  ASSERT_TRUE(player_.open(write(makeWav(WavFields{}))));
  for (int i = 1; i <= 3; ++i) {
    player_.play(0, 100, true);
    waitForReports(i);
    EXPECT_EQ(failed_, i) << "play " << i;
  }
  EXPECT_EQ(finished_, 0);
}

TEST_F(NoServerTest, UnnotifiedOrCutOffPlaysReportNothing) {
  ASSERT_TRUE(player_.open(write(makeWav(WavFields{}))));
  player_.play(0, 100, false);
  waitForReports(1);
  EXPECT_EQ(reports(), 0);

  // The first play is cut off by the second before its report is due: one report only.
  player_.play(0, 100, true);
  player_.play(0, 100, true);
  waitForReports(2);
  EXPECT_EQ(failed_, 1);

  // Cut off by stop() or close(), while the connection is still being tried.
  player_.play(0, 100, true);
  player_.stop();
  waitForReports(2);
  player_.play(0, 100, true);
  player_.close();
  waitForReports(2);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(finished_, 0);
}

TEST_F(NoServerTest, WithoutAFileEveryNotifiedPlayFails) {
  player_.play(0, 100, true);
  EXPECT_EQ(failed_, 0);
  waitForReports(1);
  EXPECT_EQ(failed_, 1);
  // An empty segment cannot be heard either.
  ASSERT_TRUE(player_.open(write(makeWav(WavFields{}))));
  player_.play(5000, 6000, true);
  waitForReports(2);
  EXPECT_EQ(failed_, 2);
  EXPECT_EQ(finished_, 0);
}

TEST_F(NoServerTest, APlayerDestroyedWithAPlayUnderWayReportsNothing) {
  // Its thread may have posted reports that are still queued: they must go with it.
  int reported = 0;
  {
    ui::PulseSoundPlayer player;
    player.finished = [&reported] { ++reported; };
    player.failed = [&reported] { ++reported; };
    ASSERT_TRUE(player.open(write(makeWav(WavFields{}))));
    player.play(0, 100, true);
  }
  runEvents(kReportWithinMs / 2);
  EXPECT_EQ(reported, 0);
}

}  // namespace
