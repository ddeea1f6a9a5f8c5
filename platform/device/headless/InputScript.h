#pragma once
// Input scripts: what the headless device plays when VANDREL_INPUT names one. One command a
// line; '#' starts a comment, which runs to the end of the line:
//   wait MS            let MS milliseconds pass
//   wait for FILE      go on once FILE exists; meanwhile time goes on as on the real clock
//   tap X Y            stylus down and up at screen pixel (X, Y)
//   doubletap X Y      two taps there that reach the program together, as a quick hand's: it
//                      takes the first only once the second waits behind it
//   down X Y | up X Y  stylus down or up alone
//   key VK down|up     a hardware key: VK in decimal, 0x hex, or a name (RETURN, ESCAPE, ...)
//   hold VK MS         key down, MS milliseconds, key up
//   window TITLE       another program's top-level window appears in front, titled TITLE
//   screenshot FILE    the screen as a PNG file
//   counts FILE        one line of name=value pairs of what the program holds alive (windows,
//                      GDI objects, surfaces, ..., and heap: the bytes of the heap in use),
//                      added to the end of FILE
// A relative FILE lies in the screenshot folder (VANDREL_SCREENSHOTS) when one is set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"

namespace platform {

struct ScriptCommand {
  enum class Kind { Wait, WaitFor, Tap, DoubleTap, Down, Up, Key, Hold, Window, Screenshot, Counts };
  Kind kind = Kind::Wait;
  int line = 0;  // in the script, from 1
  int x = 0;     // tap, doubletap, down, up
  int y = 0;
  uint32_t virtualKey = 0;  // key, hold
  bool keyDown = false;     // key
  Millis ms = 0;            // wait, hold
  std::string text;  // window: the title; wait for, screenshot, counts: the file (UTF-8)
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;  // 0: the whole script is good
  std::string error;  // what is wrong with that line
};

// Parses a whole script; the screen's size bounds the stylus's pixels. Stops at the first bad
// line.
ParsedScript ParseInputScript(std::string_view text, int screenWidth, int screenHeight);

}  // namespace platform
