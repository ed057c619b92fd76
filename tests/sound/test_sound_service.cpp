// The sound service's gates: no file means silence, a long sound holds the others back
// until it has been heard to its end, and with the bell off the bell is a short click.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sound/SoundService.h"
#include "sound/SoundTable.h"
#include "support/Fakes.h"
#include "ui/Form.h"

namespace {

using sound::PlaySound;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = fakes::installFakePorts();
    ASSERT_TRUE(dir.isValid());
    fake.system->exe = dir.filePath(QStringLiteral("rolvex"));
    // The sound file is also looked for in the current folder: make that one ours too.
    oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    sound::soundService() = {};
    // The bell option is CheckBox2 of the main window.
    auto& main = ui::Application::instance().create<ui::Form>(QStringLiteral("Form1"), QStringLiteral("TForm1"));
    main.build({{.name = "CheckBox2", .kind = ui::Kind::CheckBox}});
    bell = &main.get<ui::CheckBox>("CheckBox2");
    bell->setChecked(true);
  }
  void TearDown() override {
    QDir::setCurrent(oldCurrent);
    ui::Application::instance().destroyForms();
    sound::soundService() = {};
  }

  QString oldCurrent;

  QString putSoundFile() {
    QFile wav(dir.filePath(QStringLiteral("tog.wav")));
    EXPECT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write("RIFF");
    return wav.fileName();
  }

  // The numbers of the segments played so far (the first number of each segment).
  std::vector<int> played() const {
    std::vector<int> numbers;
    for (const auto& p : fake.sound->played)
      for (const auto& s : sound::kSoundTable)
        if (s.startMs == p.fromMs && s.endMs == p.toMs) {
          numbers.push_back(s.number);
          break;
        }
    return numbers;
  }

  fakes::FakePorts fake{};
  QTemporaryDir dir;
  ui::CheckBox* bell = nullptr;
};

TEST_F(SoundTest, WithoutASoundFileEverySoundIsSilent) {
  sound::LoadSounds();
  EXPECT_FALSE(sound::soundService().soundsLoaded);
  EXPECT_TRUE(fake.sound->opened.isEmpty());
  for (int n : {1, 2, 16, 77}) sound::PlaySound(n);
  EXPECT_TRUE(fake.sound->played.empty());

  // A file that does not open is no better.
  putSoundFile();
  fake.sound->openSucceeds = false;
  sound::LoadSounds();
  EXPECT_FALSE(sound::soundService().soundsLoaded);
  sound::PlaySound(1);
  EXPECT_TRUE(fake.sound->played.empty());
}

TEST_F(SoundTest, TheFileBesideTheGameIsOpenedOnceAndPlaysSegments) {
  const QString wav = putSoundFile();
  sound::LoadSounds();
  sound::LoadSounds();  // every activation of the window applies the options again
  EXPECT_TRUE(sound::soundService().soundsLoaded);
  EXPECT_EQ(fake.sound->opened, QStringList{wav});
  sound::PlaySound(1);
  sound::PlaySound(6);  // no such sound
  ASSERT_EQ(fake.sound->played.size(), 1u);
  EXPECT_EQ(fake.sound->played[0].fromMs, 13618);
  EXPECT_EQ(fake.sound->played[0].toMs, 13866);
  EXPECT_FALSE(fake.sound->played[0].notify);
}

TEST_F(SoundTest, ALongSoundHoldsOthersBackUntilItHasEnded) {
  putSoundFile();
  sound::LoadSounds();
  for (int longSound : {16, 77}) {
    SCOPED_TRACE(longSound);
    fake.sound->played.clear();
    sound::PlaySound(longSound);
    sound::PlaySound(1);
    sound::PlaySound(longSound);
    EXPECT_EQ(played(), std::vector<int>{longSound});
    EXPECT_TRUE(fake.sound->played[0].notify);
    EXPECT_FALSE(sound::soundService().playerFree);
    fake.sound->finish();
    sound::PlaySound(1);
    EXPECT_EQ(played(), (std::vector<int>{longSound, 1}));
  }
  // A player that fails frees the service as well.
  sound::PlaySound(16);
  ASSERT_TRUE(fake.sound->failed);
  fake.sound->failed();
  EXPECT_TRUE(sound::soundService().playerFree);
}

TEST_F(SoundTest, WithTheBellOffTheBellSoundsAreAClickThatDoesNotBlock) {
  putSoundFile();
  sound::LoadSounds();
  bell->setChecked(false);
  for (int n : {16, 17, 18}) sound::PlaySound(n);
  sound::PlaySound(1);
  EXPECT_EQ(played(), (std::vector<int>{2, 2, 2, 1}));
  for (const auto& p : fake.sound->played) EXPECT_FALSE(p.notify);
  EXPECT_TRUE(sound::soundService().playerFree);
  sound::PlaySound(77);  // not a bell: still long
  EXPECT_FALSE(sound::soundService().playerFree);
}

TEST_F(SoundTest, TheHornSequenceIsTwoRunsOfNineBlastsAndALastNote) {
  putSoundFile();
  sound::LoadSounds();
  std::vector<std::int64_t> at;
  std::size_t heard = 0;
  fake.clock->onPause = [&](int) {
    if (fake.sound->played.size() > heard) at.push_back(fake.clock->now());
    heard = fake.sound->played.size();
  };
  sound::PlayHornSequence();
  auto blasts = played();
  ASSERT_EQ(blasts.size(), 19u);
  blasts.pop_back();
  EXPECT_EQ(blasts, std::vector<int>(18, 35));
  EXPECT_EQ(fake.sound->played.back().fromMs, sound::soundSegment(32)->startMs);
  EXPECT_EQ(fake.sound->played.back().toMs, sound::soundSegment(32)->endMs);
  // Blasts 50 ms apart, 800 ms between the runs, the last note 600 ms after the last blast.
  ASSERT_EQ(at.size(), 18u);
  EXPECT_EQ(at[8] - at[0], 8 * 50);
  EXPECT_EQ(at[9] - at[8], 50 + 800);
  EXPECT_EQ(at[17] - at[9], 8 * 50);
  EXPECT_EQ(fake.clock->now() - at[0], 18 * 50 + 800 + 600);
}

}  // namespace
