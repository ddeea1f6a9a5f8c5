/*
 * Checks the input-script parser and the key-name lookup it uses, on a 480 by 640 screen that
 * bounds the coordinates. ParseInputScript returns either the commands, each with its line in the
 * script, or an error line with a message. A script with any bad line gives no commands at all.
 */
#include <gtest/gtest.h>

#include "device/VirtualKeyNames.h"
#include "device/headless/InputScript.h"
#include "winuser.h"

namespace {

using platform::ParseInputScript;
using platform::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Names match in any case, with or without VK_; a single letter gives its upper-case code, F1 to
// F24 and NUMPAD0 to NUMPAD9 take no leading zero, and 0 means no such key.
TEST(VirtualKeyNames, NamesAsScriptsWriteThem) {
  struct Case {
    const char* name;
    uint32_t key;
  };
  const Case cases[] = {
      {"RETURN", VK_RETURN}, {"return", VK_RETURN},  {"VK_RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE},
      {"SPACE", VK_SPACE},   {"BACK", VK_BACK},      {"LEFT", VK_LEFT},        {"NEXT", VK_NEXT},
      {"A", 'A'},            {"z", 'Z'},             {"F1", VK_F1},            {"F12", VK_F12},
      {"F24", VK_F24},       {"NUMPAD0", VK_NUMPAD0}, {"NUMPAD9", VK_NUMPAD9}, {"vk_lwin", VK_LWIN},
      // no such keys
      {"", 0}, {"ENTER", 0}, {"F0", 0}, {"F25", 0}, {"F01", 0}, {"NUMPAD10", 0}, {"AB", 0},
      {"VK_", 0}, {"5", 0},
      {"F", 'F'},  // the letter
  };
  for (const Case& c : cases) EXPECT_EQ(platform::VirtualKeyFromName(c.name), c.key) << c.name;
}

TEST(InputScript, EveryCommandWithCommentsAndBlankLines) {
  const platform::ParsedScript parsed = ParseInputScript(
      "# start\n"
      "wait 1500\n"
      "\n"
      "tap 10 20   # the first box\r\n"
      "down 0 0\n"
      "  up 479 639\n"
      "key RETURN down\n"
      "key 0x1b up\n"
      "key 65 down\n"
      "hold return 5100\n"
      "window  Tovimar  Mail \n"
      "screenshot shots/start menu.png\n"
      "WAIT 0\n"
      "counts  after one cycle.txt \n"
      "wait For  second start.txt \n"
      "doubletap 80 530\n",
      480, 640);
  ASSERT_EQ(parsed.errorLine, 0) << parsed.error;
  const std::vector<ScriptCommand>& c = parsed.commands;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].ms, 1500u);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::Tap);
  EXPECT_EQ(c[1].x, 10);
  EXPECT_EQ(c[1].y, 20);
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[2].kind, Kind::Down);
  EXPECT_EQ(c[3].kind, Kind::Up);
  EXPECT_EQ(c[3].x, 479);
  EXPECT_EQ(c[3].y, 639);
  EXPECT_EQ(c[4].kind, Kind::Key);
  EXPECT_EQ(c[4].virtualKey, uint32_t{VK_RETURN});
  EXPECT_TRUE(c[4].keyDown);
  EXPECT_EQ(c[5].virtualKey, uint32_t{VK_ESCAPE});
  EXPECT_FALSE(c[5].keyDown);
  EXPECT_EQ(c[6].virtualKey, uint32_t{'A'});
  EXPECT_EQ(c[7].kind, Kind::Hold);
  EXPECT_EQ(c[7].virtualKey, uint32_t{VK_RETURN});
  EXPECT_EQ(c[7].ms, 5100u);
  EXPECT_EQ(c[8].kind, Kind::Window);
  // The title keeps its inner spaces; only its ends are trimmed.
  EXPECT_EQ(c[8].text, "Tovimar  Mail");
  EXPECT_EQ(c[9].kind, Kind::Screenshot);
  // A file name runs to the end of the line, spaces included.
  EXPECT_EQ(c[9].text, "shots/start menu.png");
  EXPECT_EQ(c[10].kind, Kind::Wait);
  EXPECT_EQ(c[10].line, 13);
  EXPECT_EQ(c[11].kind, Kind::Counts);
  EXPECT_EQ(c[11].text, "after one cycle.txt");
  // "wait for" with a file name is a command of its own, WaitFor, not a wait.
  EXPECT_EQ(c[12].kind, Kind::WaitFor);
  EXPECT_EQ(c[12].text, "second start.txt");
  EXPECT_EQ(c[13].kind, Kind::DoubleTap);
  EXPECT_EQ(c[13].x, 80);
  EXPECT_EQ(c[13].y, 530);
}

TEST(InputScript, AnEmptyScriptIsGood) {
  // Empty text, blank lines, a lone comment without its line end, and only white space.
  for (const char* text : {"", "\n\n", "# only a comment", "   \t\r\n"}) {
    const platform::ParsedScript parsed = ParseInputScript(text, 480, 640);
    EXPECT_EQ(parsed.errorLine, 0) << text;
    EXPECT_TRUE(parsed.commands.empty()) << text;
  }
}

TEST(InputScript, ABadLineIsNamedWithWhatIsWrong) {
  struct Case {
    const char* line;
    const char* error;  // a part of the message
  };
  // Bounds come from the 480 by 640 screen, X 0 to 479 and Y 0 to 639; keys run 1 to 254;
  // milliseconds must fit in 32 bits, so 4294967296, which is 2 to the 32nd, fails.
  const Case cases[] = {
      {"tpa 1 2", "unknown command 'tpa'"},
      {"wait", "expected milliseconds"},
      {"wait -5", "expected milliseconds"},
      {"wait 1.5", "expected milliseconds"},
      {"wait 4294967296", "expected milliseconds"},
      {"wait 10 20", "unexpected '20' at the end"},
      {"wait for", "expected a file name after 'for'"},
      {"wait for   # no file", "expected a file name after 'for'"},
      {"wait fore.txt", "expected milliseconds"},
      {"doubletap 10", "expected Y on the screen"},
      {"doubletap 0 640", "expected Y on the screen (0 ... 639), found '640'"},
      {"doubletap 1 2 3", "unexpected '3'"},
      {"tap 10", "expected Y on the screen (0 ... 639)"},
      {"tap 480 0", "expected X on the screen (0 ... 479), found '480'"},
      {"tap -1 0", "expected X on the screen"},
      {"down 0 640", "expected Y on the screen"},
      {"up x 1", "expected X on the screen"},
      {"tap 1 2 3", "unexpected '3'"},
      {"key RETURN", "expected down or up after the key"},
      {"key RETURN pressed", "expected down or up"},
      {"key ENTER down", "expected a key (1 ... 254, 0x01 ... 0xFE, or a name such as RETURN), found 'ENTER'"},
      {"key 0 down", "expected a key"},
      {"key 255 down", "expected a key"},
      {"key 0x100 down", "expected a key"},
      {"key 0xZZ down", "expected a key"},
      {"key RETURN down now", "unexpected 'now'"},
      {"hold RETURN", "expected milliseconds"},
      {"hold 5000", "expected a key"},
      {"hold RETURN 100 200", "unexpected '200'"},
      {"window", "expected the window's title"},
      {"window   # no title", "expected the window's title"},
      {"screenshot", "expected a file name"},
      {"counts", "expected a file name"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("wait 1\n# fine\n") + c.line + "\nwait 2\n";
    const platform::ParsedScript parsed = ParseInputScript(text, 480, 640);
    EXPECT_EQ(parsed.errorLine, 3) << c.line;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.line << ": " << parsed.error;
    EXPECT_TRUE(parsed.commands.empty()) << "nothing of a bad script is played";
  }
}

}  // namespace
