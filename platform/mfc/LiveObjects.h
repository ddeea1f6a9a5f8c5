#pragma once
// What the program holds alive now, kind by kind: the one list that both the report at exit
// and the input script's counts command read, so that both name the same kinds.
#include <string>
#include <vector>

namespace platform {

struct LiveObjectCount {
  const char16_t* what;  // as a report names the kind: "windows", "memory DCs", ...
  long long alive;
};

// The program's windows (not the shell's own taskbar and input-panel button), pens, brushes,
// fonts, memory DCs, DirectDraw objects, surfaces, COM objects, timers, hooks, hot keys and
// threads, in that order. Any thread.
std::vector<LiveObjectCount> CountLiveObjects();

// The bytes of the heap that are handed out now (under a sanitizer: its own heap's count),
// blocks the layer keeps for reuse included. Any thread.
long long HeapBytesInUse();

// The counts as one line of name=value pairs, each name the kind's in lower case with '_' for
// spaces ("windows=1 pens=0 ... memory_dcs=0 ... threads=0"), then "heap=" HeapBytesInUse().
std::string LiveCountsLine();

}  // namespace platform
