#include "support/LiveCounts.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

constexpr const char* kHeap = "heap";

// Which line lines[index] is, as a difference names it.
std::string LineName(size_t index, int cycles) {
  if (index == 0) return "at the start menu";
  if (index <= static_cast<size_t>(cycles)) return "after cycle " + std::to_string(index);
  return "after the idle time";
}

}  // namespace

Counts ParseCounts(const std::string& line) {
  Counts counts;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    const size_t equals = word.find('=');
    long long value = -1;
    if (equals != std::string::npos) {
      const char* begin = word.data() + equals + 1;
      const char* end = word.data() + word.size();
      const auto [stop, error] = std::from_chars(begin, end, value);
      if (error != std::errc() || stop != end || begin == end) value = -1;
    }
    counts.emplace_back(word.substr(0, equals), value);
  }
  return counts;
}

std::vector<Counts> ReadCounts(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<Counts> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(ParseCounts(line));
  return lines;
}

long long ValueOf(const Counts& counts, const std::string& name) {
  for (const auto& [what, value] : counts)
    if (what == name) return value;
  return -1;
}

std::string FirstDifference(const std::vector<Counts>& lines, int cycles) {
  const size_t expected = static_cast<size_t>(cycles) + 2;
  if (lines.size() != expected)
    return std::to_string(lines.size()) + " counts lines, not " + std::to_string(expected);
  const Counts& start = lines[0];
  if (start.empty() || ValueOf(start, kHeap) < 0) return "no heap at the start menu";
  for (size_t index = 1; index < lines.size(); ++index) {
    const Counts& now = lines[index];
    const std::string when = LineName(index, cycles);
    if (now.size() != start.size()) return when + ": other counts than at the start menu";
    for (size_t pair = 0; pair < now.size(); ++pair) {
      const auto& [name, value] = now[pair];
      if (name != start[pair].first) return when + ": " + name + " where the start menu has " +
                                            start[pair].first;
      const bool heap = name == kHeap;
      if (heap && index == 1) continue;
      const long long was = heap ? ValueOf(lines[1], kHeap) : start[pair].second;
      const long long slack = heap ? kHeapSlack : 0;
      if (value < 0 || value > was + slack || value < was - slack)
        return when + ": " + name + "=" + std::to_string(value) + ", " +
               (heap ? "after cycle 1 " : "at the start menu ") + std::to_string(was);
    }
  }
  return "";
}

}  // namespace testing_support
