#pragma once
// What every end-to-end test checks of a run that closed normally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppRun.h"
#include "support/TraceCapture.h"

namespace testing_support {

using Lines = std::vector<std::string>;

// The run ended by itself with exit code 0, and (in debug builds) its report at exit names
// the shell's own two windows and finds nothing of the program left.
inline void ExpectCleanEnd(AppRun& run) {
  EXPECT_EQ(run.Wait(), 0) << run.Errors();
  const Lines left = run.Trace("Left at exit");
  EXPECT_EQ(left, Traced({
                      "Left at exit, the shell's own: the window of class 'MS_SIPBUTTON' titled ''",
                      "Left at exit, the shell's own: the window of class 'HHTaskBar' titled ''",
                      "Left at exit: 0 windows",
                      "Left at exit: 0 pens",
                      "Left at exit: 0 brushes",
                      "Left at exit: 0 fonts",
                      "Left at exit: 0 memory DCs",
                      "Left at exit: 0 DirectDraw objects",
                      "Left at exit: 0 surfaces",
                      "Left at exit: 0 COM objects",
                      "Left at exit: 0 timers",
                      "Left at exit: 0 hooks",
                      "Left at exit: 0 hot keys",
                      "Left at exit: 0 threads",
                  }));
  EXPECT_EQ(run.Trace("Nothing of the program is left at exit").size(),
            kTracesOn ? 1u : 0u);
  EXPECT_EQ(run.Trace("assertion failed"), Lines{});
}

// The view's own trace lines: the buttons tapped, the names chosen, the check lists left.
inline Lines ViewTrace(const AppRun& run) {
  Lines lines;
  for (const std::string& line : run.Trace())
    if (line.rfind("Button = ", 0) == 0 || line.rfind("Name = ", 0) == 0 ||
        line == "OnMessageHalfQuit")
      lines.push_back(line);
  return lines;
}

}  // namespace testing_support
