#include <string>

#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A setting that would otherwise fall back to its default without a word ends the start at
// once, as a bad input script does: exit code 2 and what was wrong on standard error.
TEST(DeviceSettings, AMalformedSettingEndsTheStartWithWhatWasWrong) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"VANDREL_SCREEN", "0x0"},  {"VANDREL_SCREEN", "30000x30000"},
      {"VANDREL_SCREEN", "abc"},  {"VANDREL_CLOCK", "virtual"},
      {"VANDREL_DEPTH", "24"},    {"VANDREL_CAPS", "backbuffer,flop"},
  };
  AppFolder folder;
  WriteFamily(folder);
  for (const Case& c : cases) {
    const std::string setting = std::string(c.name) + "=" + c.value;
    SCOPED_TRACE(setting);
    AppRun run(folder, "screenshot menu.png\n", RunOptions{{{c.name, c.value}}});
    EXPECT_EQ(run.Wait(), 2);
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.rfind(setting + ": ", 0), 0u) << errors;
    EXPECT_EQ(Count(errors, "\n"), 1u) << errors;
    EXPECT_EQ(run.Screenshot("menu.png"), std::vector<uint32_t>{}) << "the program never started";
  }
}

// A trace file that takes no more says so once on standard error, and the trace goes on
// there to the end of the run.
TEST(DeviceSettings, ATraceFileOnAFullDiskTracesToStandardError) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, Tap(kBox[2]) + "screenshot list.png\n",
             RunOptions{{{"VANDREL_TRACE", "/dev/full"}}});
  EXPECT_EQ(run.Wait(), 0);
  const std::string errors = run.Errors();
  // Builds without traces may have nothing to write.
  const size_t said = Count(errors, "VANDREL_TRACE: cannot write /dev/full");
  EXPECT_LE(said, 1u) << errors;
  if (testing_support::kTracesOn) {
    EXPECT_EQ(said, 1u) << errors;
    EXPECT_EQ(Count(errors, "Button = 2\n"), 1u) << errors;
    EXPECT_EQ(Count(errors, "Nothing of the program is left at exit"), 1u) << errors;
  }
  EXPECT_EQ(Count(errors, "assertion failed"), 0u) << errors;
}

// On the common 7-inch panel the lower row of the start menu reaches past the bottom edge:
// its boxes are drawn as far as they lie on the screen, and nothing fails on the way.
TEST(DeviceSettings, TheStartMenuOnALandscapeScreenDrawsWithoutAFailure) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, "tap 133 450\nwait 1000\n",
             RunOptions{{{"VANDREL_SCREEN", "800x480"}}});
  ExpectCleanEnd(run);
  EXPECT_EQ(run.Trace("W,H = "), testing_support::Traced({"W,H = 800 480"}));
  // Box 4 is tapped where it lies on the screen; it has no name, so nothing opens.
  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 4"}));
}

}  // namespace
}  // namespace e2e
