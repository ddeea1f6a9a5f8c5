#include <functional>

#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

constexpr uint32_t kGreen = 0x00FF00;

uint32_t At(const std::vector<uint32_t>& pixels, Point point) {
  return pixels.empty() ? 0xFFFFFFFFu : pixels[static_cast<size_t>(point.y * kScreenWidth + point.x)];
}

// What a caregiver may leave behind: nothing crashes, the person is never stuck, and holding
// Enter always leads back and out.
TEST(BrokenActivity, NothingCrashesAndHoldingEnterAlwaysLeaves) {
  const struct {
    const char* what;
    std::function<void(const AppFolder&)> write;
    std::string script;
    Lines view;
    std::function<void(const AppRun&)> check;
  } cases[] = {
      {"no setup.txt",
       [](const AppFolder& folder) { folder.ClickSound(); },
       Tap(kBox[1]) + Tap(kBox[4]) + "screenshot menu.png\nhold RETURN 2100\n",
       {"Button = 1", "Button = 4", "OnMessageHalfQuit"},
       [](const AppRun& run) {
         // Boxes without names: the fill where a name would be.
         EXPECT_EQ(At(run.Screenshot("menu.png"), kBox[1]), 0xFF6464u);
       }},
      {"a name without a folder",
       WriteFamily,
       Tap(kBox[1]) + "screenshot list.png\n" + Tap(kOnDone) + "screenshot menu.png\n" +
           Tap(kBox[1]) + "hold RETURN 2100\nscreenshot left.png\n",
       {"Button = 1", "Name = 'Anna'", "OnMessageHalfQuit", "Button = 1", "Name = 'Anna'",
        "OnMessageHalfQuit"},
       [](const AppRun& run) {
         // A list without steps is finished from the start: the green screen, which the next
         // tap leaves.
         EXPECT_TRUE(ShowsReference(run, "list.png", "checklist-finished"));
         EXPECT_EQ(At(run.Screenshot("menu.png"), kBox[1]), 0xFF6464u);
         EXPECT_EQ(At(run.Screenshot("left.png"), kBox[1]), 0xFF6464u);
       }},
      {"a folder without Klart.jpg",
       WriteFamily,
       Tap(kBox[3]) + Tap(kOnDone) + Tap(kOnDone) + "wait 1000\nscreenshot list.png\n" +
           "hold RETURN 2100\nscreenshot menu.png\n",
       {"Button = 3", "Name = 'Olle'", "OnMessageHalfQuit"},
       [](const AppRun& run) {
         // No done picture to tap: the first step stays, over an empty lower third.
         const std::vector<uint32_t> list = run.Screenshot("list.png");
         EXPECT_NE(At(list, Point{40, 40}), kGreen) << "the first step";
         EXPECT_EQ(At(list, Point{40, 600}), kGreen) << "no done picture";
         EXPECT_TRUE(ShowsReference(run, "menu.png", "start-menu"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppFolder folder;
    c.write(folder);
    AppRun run(folder, c.script + "hold RETURN 5100\nwait 10000\nscreenshot never.png\n");
    ExpectCleanEnd(run);
    EXPECT_EQ(ViewTrace(run), testing_support::Traced(
                                  [&] {
                                    Lines view = c.view;
                                    for (int tick = 2; tick <= 5; ++tick)
                                      view.push_back("OnMessageHalfQuit");
                                    return view;
                                  }()));
    EXPECT_TRUE(run.Screenshot("never.png").empty()) << "the five-second hold closed it";
    c.check(run);
  }
}

}  // namespace
}  // namespace e2e
