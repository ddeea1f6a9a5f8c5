#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/VoiceLog.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"

namespace {

using platform::AudioClip;
using platform::VoiceLog;
using Event = platform::VoiceLogEntry::Event;

AudioClip Clip(const std::u16string& name, int ms) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = 1000;
  clip.samples.resize(static_cast<size_t>(ms));
  return clip;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class VoiceLogTest : public testing_support::VirtualClockTest {};

TEST_F(VoiceLogTest, KeepsNothingUntilAskedFor) {
  VoiceLog log;
  log.Started(Clip(u"a", 100));
  platform::SleepMs(200);
  EXPECT_TRUE(log.Entries().empty()) << "a voice that plays for weeks keeps nothing";
  EXPECT_FALSE(log.IsPlaying());
}

TEST_F(VoiceLogTest, ASoundIsCutByTheNextAndFinishesAtItsEnd) {
  VoiceLog log;
  log.Reset();
  log.Started(Clip(u"a", 100));
  platform::SleepMs(40);
  EXPECT_TRUE(log.IsPlaying());
  log.Started(Clip(u"b", 100));
  platform::SleepMs(500);
  log.Started(Clip(u"c", 100));
  log.Stopped();
  log.Stopped();  // nothing plays: nothing more
  const std::vector<platform::VoiceLogEntry> entries = log.Entries();
  struct Expected {
    Event event;
    std::u16string name;
    platform::Millis time;
  };
  const std::vector<Expected> expected = {
      {Event::Started, u"a", 0},   {Event::Cut, u"a", 40},       {Event::Started, u"b", 40},
      {Event::Finished, u"b", 140}, {Event::Started, u"c", 540}, {Event::Cut, u"c", 540}};
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].event, expected[i].event) << i;
    EXPECT_EQ(entries[i].name, expected[i].name) << i;
    EXPECT_EQ(entries[i].time, expected[i].time) << i;
  }
  log.Reset();
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VoiceLogTest, WritesItsLinesToAFileWhenAskedFor) {
  testing_support::TempFolder folder;
  const std::filesystem::path path = folder.Path() / "sounds.log";
  VoiceLog log;
  ASSERT_TRUE(log.WriteTo(path.string()));
  log.Started(Clip(u"\\UserData\\Åsa\\B00001.wav", 300));
  platform::SleepMs(100);
  log.Stopped();
  log.Started(Clip(u"ding.wav", 50));
  platform::SleepMs(100);
  log.Flush();
  EXPECT_EQ(Read(path),
            "0 started \\UserData\\Åsa\\B00001.wav\n"
            "100 cut \\UserData\\Åsa\\B00001.wav\n"
            "100 started ding.wav\n"
            "150 finished ding.wav\n");
  EXPECT_TRUE(log.Entries().empty()) << "the file is not the memory";
  EXPECT_TRUE(log.WriteTo(""));
  log.Started(Clip(u"after", 10));
  EXPECT_EQ(Read(path).find("after"), std::string::npos);
  EXPECT_FALSE(log.WriteTo((folder.Path() / "no" / "such.log").string()));
}

}  // namespace
