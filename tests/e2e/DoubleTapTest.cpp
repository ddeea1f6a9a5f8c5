#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// A person taps a name twice in a row, quicker than the program builds the check list: the
// second tap waits in the queue while the view builds it and then goes to the list that the
// first one opened. The script's double tap queues both before the program takes the first.
TEST(DoubleTap, TheSecondTapOnANameOfTheLowerRowIsATapOnTheDonePicture) {
  AppFolder folder;
  WriteFamily(folder);
  folder.Setup("#USERCHOICES\r\nAnna M\xE4rta Olle Sven\r\n");
  const testing_support::Picture done{0xFFFFFF, "Klart!"};
  folder.Activity("Sven", {{0xC04040, "Ett"}, {0x4040C0, "Tv\xE5"}}, &done);
  AppRun run(folder, DoubleTap(kBox[4]) + "wait 1500\nscreenshot after.png\n");
  ExpectCleanEnd(run);

  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 4", "Name = 'Sven'"}))
      << "the second tap did not reach the start menu";
  // The list started with its first step; the second tap, on the done picture below, played
  // the done sound to its end and moved on to the second step at once.
  EXPECT_EQ(run.Sounds(), (Lines{"started ding.wav", "cut ding.wav", "started B00001.wav",
                                 "cut B00001.wav", "started B00001.wav", "cut B00001.wav",
                                 "started Klart.wav", "finished Klart.wav",
                                 "started B00002.wav"}));
  const std::vector<uint32_t> after = run.Screenshot("after.png");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[40 * kScreenWidth + 40] & 0xF0F0F0, 0x4040C0u & 0xF0F0F0) << "the second step";
}

}  // namespace
}  // namespace e2e
