// Tests of tog.wav as the build writes it: every numbered sound is there, audible, for its
// whole length where it is long, with silence between and no clipping; and the synthesiser
// writes the same file every time.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/SoundTable.h"
#include "ui/WavSegments.h"

namespace {

using sound::kSoundTable;

double dbfs(int amplitude) { return 20.0 * std::log10(std::max(amplitude, 1) / 32768.0); }

class TogWavTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QFile file(ROLVEX_TOG_WAV);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ROLVEX_TOG_WAV;
    bytes_ = file.readAll();
    const auto sound = ui::parseWav(bytes_);
    ASSERT_TRUE(sound.has_value());
    sound_ = *sound;
    ASSERT_TRUE(file.seek(0));
    samples_ = ui::readSamples(file, sound_, {0, sound_.count});
    ASSERT_EQ(static_cast<std::int64_t>(samples_.size()), sound_.count);
  }
  static std::int64_t sampleAt(int ms) { return static_cast<std::int64_t>(ms) * sound_.rate / 1000; }
  static int peak(std::int64_t first, std::int64_t last) {
    int p = 0;
    for (std::int64_t i = std::max<std::int64_t>(first, 0);
         i < std::min<std::int64_t>(last, static_cast<std::int64_t>(samples_.size())); ++i) {
      p = std::max(p, std::abs(static_cast<int>(samples_[static_cast<std::size_t>(i)])));
    }
    return p;
  }
  static int peakMs(int fromMs, int toMs) { return peak(sampleAt(fromMs), sampleAt(toMs)); }

  // The stretches covered by at least one segment, merged, in file order.
  static std::vector<std::pair<int, int>> islands() {
    std::vector<std::pair<int, int>> spans;
    for (const auto& s : kSoundTable) spans.emplace_back(s.startMs, s.endMs);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& s : spans) {
      if (!merged.empty() && s.first <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, s.second);
      } else {
        merged.push_back(s);
      }
    }
    return merged;
  }

  static inline QByteArray bytes_;
  static inline ui::WavSound sound_;
  static inline std::vector<std::int16_t> samples_;
};

TEST_F(TogWavTest, IsMonoSixteenBitAndHoldsEverySegment) {
  EXPECT_TRUE(sound_.rate == 22050 || sound_.rate == 44100) << sound_.rate;
  for (const auto& s : kSoundTable) {
    EXPECT_LE(sampleAt(s.endMs), static_cast<std::int64_t>(samples_.size())) << "sound " << s.number;
  }
}

TEST_F(TogWavTest, EverySoundIsAudibleAndNothingClips) {
  for (const auto& s : kSoundTable) {
    EXPECT_GT(dbfs(peakMs(s.startMs, s.endMs)), -12.0) << "sound " << s.number << " is too quiet";
  }
  EXPECT_LT(dbfs(peak(0, static_cast<std::int64_t>(samples_.size()))), -2.5);
}

TEST_F(TogWavTest, SilenceBetweenSoundsAndSoftEdges) {
  std::int64_t previousEnd = 0;
  for (const auto& [start, end] : islands()) {
    EXPECT_EQ(peak(previousEnd, sampleAt(start)), 0) << "sound before " << start << " ms";
    // A sound starts and stops without a click: the first and last half millisecond of
    // every stretch is nearly silent.
    const std::int64_t half = sound_.rate / 2000;
    EXPECT_LT(dbfs(peak(sampleAt(start), sampleAt(start) + half)), -30.0) << "click at " << start;
    EXPECT_LT(dbfs(peak(sampleAt(end) - half, sampleAt(end))), -30.0) << "click at " << end;
    previousEnd = sampleAt(end);
  }
  EXPECT_EQ(peak(previousEnd, static_cast<std::int64_t>(samples_.size())), 0);
}

TEST_F(TogWavTest, SoundsFillTheirStretchesAndLongOnesDoNotFallSilent) {
  // The audible part of every stretch (above -50 dBFS) runs from near its start to near
  // its end: no sound is shorter than the slot it was given.
  const int audible = static_cast<int>(32768 * std::pow(10.0, -50.0 / 20.0));
  for (const auto& [start, end] : islands()) {
    std::int64_t first = -1, last = -1;
    for (std::int64_t i = sampleAt(start); i < sampleAt(end); ++i) {
      if (std::abs(static_cast<int>(samples_[static_cast<std::size_t>(i)])) > audible) {
        if (first < 0) first = i;
        last = i;
      }
    }
    ASSERT_GE(first, 0) << "nothing audible in " << start << ".." << end;
    EXPECT_LT((first - sampleAt(start)) * 1000 / sound_.rate, 40) << start << ".." << end;
    EXPECT_LT((sampleAt(end) - last) * 1000 / sound_.rate, 50) << start << ".." << end;
  }
  // The warning bell, the fanfare and the other long sounds sound throughout: no quarter
  // second in them is near silence.
  for (const auto& s : kSoundTable) {
    if (s.endMs - s.startMs < 500) continue;
    for (int ms = s.startMs; ms + 250 <= s.endMs; ms += 125) {
      EXPECT_GT(dbfs(peakMs(ms, ms + 250)), -40.0) << "sound " << s.number << " falls silent at " << ms << " ms";
    }
  }
}

TEST_F(TogWavTest, TheSynthesiserWritesTheSameFileEveryTime) {
  QTemporaryDir dir;
  const QString again = dir.filePath("tog.wav");
  ASSERT_EQ(QProcess::execute(ROLVEX_SYNTH, {again}), 0);
  QFile file(again);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes_) << "tog.wav differs from a fresh run of the synthesiser";
}

}  // namespace
