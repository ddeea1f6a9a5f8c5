#pragma once
// The lines a run's counts commands wrote (one line of name=value pairs each), and the check
// that a long run gives back what it takes: every count of live objects back at its value at
// the start menu after every cycle, and the heap back at its size after the first cycle.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// One counts line: its name=value pairs in the order written.
using Counts = std::vector<std::pair<std::string, long long>>;

// Parses "name=value name=value ..."; a pair that is not one is kept with the value -1, so
// that a check names it.
Counts ParseCounts(const std::string& line);

// Every line of the file, parsed.
std::vector<Counts> ReadCounts(const std::filesystem::path& path);

// The value of name in counts; -1 when it has none.
long long ValueOf(const Counts& counts, const std::string& name);

// How far the heap in use may stray from its size after the first cycle. glibc's count
// wanders by a few blocks from one idle moment to the next (what its arenas and the threads'
// bookkeeping hold then); a leak of even the smallest block a cycle leaves it within a few
// cycles.
inline constexpr long long kHeapSlack = 256;

// Checks the lines of a soak: the first at the start menu, then one after each of cycles
// cycles, then one after the idle time. Every count but the heap must equal the start menu's;
// the heap must stay within kHeapSlack of its size after the first cycle, since the first
// cycle fills what the program and the layer keep for reuse (the fonts' caches, the last freed
// large blocks). Returns the first difference ("after cycle 17: surfaces=3, at the start menu
// 2"), or an empty string when there is none.
std::string FirstDifference(const std::vector<Counts>& lines, int cycles);

}  // namespace testing_support
