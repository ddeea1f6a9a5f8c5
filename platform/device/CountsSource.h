#pragma once
// What the input script's "counts" command writes: one line of name=value pairs of what the
// program holds alive. The framework knows every service the program holds objects of, and
// the device knows none of them, so the framework sets the source and the script asks it.
#include <functional>
#include <string>

namespace platform {

// Makes the line, without its line end. Called on the script's thread while the program is
// idle, so it must only read what is safe to read from any thread.
using CountsSource = std::function<std::string()>;

// Any thread; nullptr: none.
void SetCountsSource(CountsSource source);
// The line the source makes now; false when no source is set.
bool CurrentCounts(std::string* line);

}  // namespace platform
