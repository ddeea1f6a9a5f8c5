/*
 * Tests PlaySoundW against a headless device on a virtual clock. Each test writes WAV files into a
 * temporary folder, plays them synchronously or asynchronously, and compares the voice's log of
 * started, cut and finished events, with their virtual times, against what it expects. The fixture
 * installs a fresh device and empties the log before each test, then stops any sound and removes
 * the device afterwards, so no sound or log entry carries over between tests. From the
 * expectations, one.wav lasts 1000 ms, two.wav 400 ms, and a file that cannot be played falls back
 * to a default sound of 150 ms.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <mmsystem.h>
#include <sys/stat.h>

#include <filesystem>

#include <mutex>
#include <thread>

#include "device/Backends.h"
#include "device/HeadlessVoice.h"
#include "device/headless/HeadlessDevice.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"
#include "support/WavWriter.h"

namespace {

using platform::VoiceLogEntry;
using testing_support::MakeWav;
using testing_support::WavEncoding;
using Event = VoiceLogEntry::Event;
using testing_support::SpecialFile;

// One voice log entry, reduced to the parts the tests compare. The defaulted == lets whole vectors
// be compared, and operator<< makes gtest failures readable.
struct Logged {
  Event event;
  std::u16string name;
  platform::Millis time;
  bool operator==(const Logged&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Logged& logged) {
  // Indexed by the event's integer value, so it assumes the events are numbered 0, 1, 2 in the
  // order started, cut, finished.
  static const char* const kNames[] = {"started", "cut", "finished"};
  // The u16string is narrowed one code unit per char, which reads correctly only for ASCII names
  // such as the ones used here.
  return out << kNames[static_cast<int>(logged.event)] << " "
             << std::string(logged.name.begin(), logged.name.end()) << " at " << logged.time;
}

class PlaySoundTest : public testing_support::VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    platform::SetDevice(platform::CreateHeadlessDevice(platform::DeviceSettings{}));
    platform::DefaultVoice().Reset();
    // one.wav is 22050 Hz mono for 1000 ms and two.wav is 44100 Hz stereo for 400 ms. noise.wav
    // has a RIFF/WAVE tag followed by text, so it cannot be decoded and plays the default sound.
    m_folder.Write("one.wav", MakeWav(WavEncoding::Pcm16, 22050, 1, 1000));
    m_folder.Write("two.wav", MakeWav(WavEncoding::Pcm16, 44100, 2, 400));
    m_folder.Write("noise.wav", "RIFF....WAVEnot really");
  }
  void TearDown() override {
    // Stops any sound still playing before the device goes, so an asynchronous sound never
    // outlives the device it plays on.
    PlaySoundW(nullptr, nullptr, 0);
    platform::SetDevice(nullptr);
    VirtualClockTest::TearDown();
  }

  std::u16string Path(const char* name) { return m_folder.DevicePath(name); }
  std::vector<Logged> Log() {
    std::vector<Logged> logged;
    for (const VoiceLogEntry& entry : platform::DefaultVoice().Log()) {
      const std::u16string& name = entry.name;
      // Keeps only what follows the last backslash, so a device path ending in \one.wav is logged
      // as "one.wav". A name with no backslash, such as "(default sound)", is kept whole.
      const size_t slash = name.find_last_of(u'\\');
      logged.push_back(
          {entry.event, slash == std::u16string::npos ? name : name.substr(slash + 1), entry.time});
    }
    return logged;
  }

  testing_support::TempFolder m_folder;
};

TEST_F(PlaySoundTest, AsyncReturnsAtOnceAndANewSoundCutsTheOldOne) {
  // The asynchronous call returns at time 0. The second sound cuts the first at 300, runs its 400
  // ms and finishes at 700.
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_EQ(0u, platform::Now());
  platform::AdvanceVirtualClock(300);
  EXPECT_TRUE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  platform::AdvanceVirtualClock(1000);
  EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", 0},
                                 {Event::Cut, u"one.wav", 300},
                                 {Event::Started, u"two.wav", 300},
                                 {Event::Finished, u"two.wav", 700}}),
            Log());
}

TEST_F(PlaySoundTest, SyncReturnsWhenTheSoundHasEnded) {
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  platform::AdvanceVirtualClock(100);
  // The synchronous call cuts one.wav at 100, then blocks while two.wav's 400 ms pass, so Now()
  // reads 500 when it returns.
  EXPECT_TRUE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME));
  EXPECT_EQ(500u, platform::Now());
  EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", 0},
                                 {Event::Cut, u"one.wav", 100},
                                 {Event::Started, u"two.wav", 100},
                                 {Event::Finished, u"two.wav", 500}}),
            Log());
}

// A synchronous sound returns as soon as another thread cuts it, by a stop or by a sound of
// its own.
TEST_F(PlaySoundTest, ASyncSoundReturnsWhenAnotherThreadCutsIt) {
  // The first pass cuts the player's sound with a stop, the second with another asynchronous
  // sound.
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "a stop" : "another sound");
    platform::DefaultVoice().Reset();
    const platform::Millis start = platform::Now();
    platform::Millis returned = 0;
    // The player thread is registered with the clock before it exists and claims that registration
    // on its first line. This keeps the clock from running ahead before the player has reached
    // PlaySoundW.
    platform::RegisterThreadInAdvance();
    std::thread player([&] {
      platform::AdoptRegistration();
      PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME);
      returned = platform::Now();
      platform::UnregisterCurrentThread();
    });
    // Once the player waits for its sound's end, 200 ms on, the cut.
    std::mutex mutex;
    platform::WaitQueue never;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // The predicate never holds, so the wait can only end with the other registered threads
      // idle, here the player blocked in its synchronous sound. The ASSERT expects that to happen.
      ASSERT_TRUE(platform::WaitForIdle(lock, never, [] { return false; }));
    }
    platform::AdvanceVirtualClock(200);
    if (stop)
      EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    else
      EXPECT_TRUE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    // Off the clock while it joins, so that a player still waiting lets time run to its end.
    platform::UnregisterCurrentThread();
    player.join();
    platform::RegisterCurrentThread();
    // The player must return at exactly start + 200: it was woken by the cut, not by its sound's
    // 1000 ms end.
    EXPECT_EQ(start + 200, returned);
    const std::vector<Logged> log = Log();
    // In the second pass the log also holds two.wav's entries, so only the first two entries are
    // compared.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", start},
                                   {Event::Cut, u"one.wav", start + 200}}),
              std::vector<Logged>(log.begin(), log.begin() + 2));
    // Stops two.wav so that it cannot cut into the next pass.
    PlaySoundW(nullptr, nullptr, 0);
  }
}

TEST_F(PlaySoundTest, UnplayableFilesPlayTheDefaultSoundUnlessForbidden) {
  // The default sound is a tone of 150 ms: a synchronous play of a file that cannot be played
  // returns after it.
  for (const std::u16string& path : {Path("missing.wav"), Path("noise.wav"), std::u16string()}) {
    platform::DefaultVoice().Reset();
    const platform::Millis start = platform::Now();
    EXPECT_TRUE(PlaySoundW(path.c_str(), nullptr, SND_FILENAME));
    EXPECT_EQ(start + 150, platform::Now());
    EXPECT_EQ((std::vector<Logged>{{Event::Started, u"(default sound)", start},
                                   {Event::Finished, u"(default sound)", start + 150}}),
              Log());
  }
  platform::DefaultVoice().Reset();
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  // With SND_NODEFAULT the missing file makes the call fail and logs no default sound. one.wav is
  // still cut at the same instant, so a playing sound is stopped even when the new one fails.
  EXPECT_FALSE(
      PlaySoundW(Path("missing.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", platform::Now()},
                                 {Event::Cut, u"one.wav", platform::Now()}}),
            Log());
}

// None of them holds the caller up: a pipe is never opened to wait for a writer.
TEST_F(PlaySoundTest, WhatIsNoFilePlaysTheDefaultSound) {
  for (const SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    // Whatever kind of special file stands at ding.wav, a synchronous play finishes the 150 ms
    // default sound and returns.
    testing_support::MakeSpecialFile(kind, m_folder.Path() / "ding.wav");
    platform::DefaultVoice().Reset();
    const platform::Millis start = platform::Now();
    EXPECT_TRUE(PlaySoundW(Path("ding.wav").c_str(), nullptr, SND_FILENAME));
    EXPECT_EQ((std::vector<Logged>{{Event::Started, u"(default sound)", start},
                                   {Event::Finished, u"(default sound)", start + 150}}),
              Log());
  }
}

// A long recording replayed at every tap is converted once. Two sounds of the same byte size:
// one second at 22050 Hz, two seconds at 11025 Hz.
TEST_F(PlaySoundTest, TheLastSoundIsKeptWhileItsFileIsUnchanged) {
  const std::filesystem::path file = m_folder.Path() / "long.wav";
  const auto writeAt = [&](const std::string& bytes, long nanoseconds) {
    m_folder.Write("long.wav", bytes);
    // Both access and modification time are set to one fixed second plus the given nanoseconds.
    // Two writes can therefore carry identical times, or differ by a single nanosecond.
    const timespec times[2] = {{1000000000, nanoseconds}, {1000000000, nanoseconds}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), times, 0));
  };
  const std::string second = MakeWav(WavEncoding::Pcm16, 22050, 1, 1000);
  const std::string twoSeconds = MakeWav(WavEncoding::Pcm16, 11025, 1, 2000);
  // With equal sizes, only the file time can show that the content changed.
  ASSERT_EQ(second.size(), twoSeconds.size());
  const auto played = [&] {
    const platform::Millis start = platform::Now();
    EXPECT_TRUE(PlaySoundW(Path("long.wav").c_str(), nullptr, SND_FILENAME));
    return platform::Now() - start;
  };

  writeAt(second, 0);
  EXPECT_EQ(1000u, played());
  writeAt(twoSeconds, 0);
  EXPECT_EQ(1000u, played()) << "size and time as they were: the sound kept";
  writeAt(twoSeconds, 1);
  EXPECT_EQ(2000u, played()) << "a new time: read again";
  // Playing another sound replaces the kept one. The next play of long.wav therefore reads the
  // file again, even though its size and time (nanosecond 1) match the earlier read.
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME));
  writeAt(second, 1);
  EXPECT_EQ(1000u, played()) << "another sound came between: only the last is kept";
  std::filesystem::remove(file);
  EXPECT_EQ(150u, played()) << "gone: the default sound";
}

TEST_F(PlaySoundTest, AnEmptySoundCutsTheOneThatPlaysAndEndsAtOnce) {
  auto chunks = testing_support::WavChunks(WavEncoding::Pcm16, 22050, 1, 100);
  testing_support::FindChunk(chunks, "data")->payload.clear();
  // The header still describes 22050 Hz mono, but the data chunk is emptied, so the file loads as
  // a sound with no length.
  m_folder.Write("empty.wav", testing_support::RiffWave(chunks));
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  platform::AdvanceVirtualClock(100);
  // It cuts one.wav at 100, then starts and finishes at 100, so the synchronous call returns
  // without any time passing.
  EXPECT_TRUE(PlaySoundW(Path("empty.wav").c_str(), nullptr, SND_FILENAME));
  EXPECT_EQ(100u, platform::Now());
  EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", 0},
                                 {Event::Cut, u"one.wav", 100},
                                 {Event::Started, u"empty.wav", 100},
                                 {Event::Finished, u"empty.wav", 100}}),
            Log());
}

TEST_F(PlaySoundTest, StopsAndNoStop) {
  const platform::Millis start = platform::Now();
  EXPECT_TRUE(PlaySoundW(Path("one.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  // SND_NOSTOP fails while one.wav plays and leaves it untouched: the log shows no cut until the
  // stop at 200.
  EXPECT_FALSE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
  platform::AdvanceVirtualClock(200);
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
  EXPECT_EQ((std::vector<Logged>{{Event::Started, u"one.wav", start},
                                 {Event::Cut, u"one.wav", start + 200}}),
            Log());
  // Once the sound has ended, NOSTOP plays.
  EXPECT_TRUE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME | SND_NOSTOP));
  // The repeat passes because the first two.wav, played synchronously, had already ended.
  EXPECT_TRUE(PlaySoundW(Path("two.wav").c_str(), nullptr, SND_FILENAME | SND_NOSTOP));
}

}  // namespace
