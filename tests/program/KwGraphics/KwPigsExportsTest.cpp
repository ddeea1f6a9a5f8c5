#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The decorated names listed in the export list, in their order there.
std::vector<std::string> ListedNames() {
  std::ifstream list(KWPIGS_EXPORTS);
  std::vector<std::string> names;
  const std::regex entry(R"(^\s*(_Z\w+);\s*$)");
  std::string line;
  std::smatch match;
  while (std::getline(list, line)) {
    if (std::regex_match(line, match, entry)) names.push_back(match[1]);
  }
  return names;
}

struct DynamicSymbol {
  std::string name;
  bool defined;
};

// An executable's dynamic symbols, read by readelf.
std::vector<DynamicSymbol> DynamicSymbols(const std::string& executable) {
  const std::string command = std::string("'") + READELF + "' --dyn-syms --wide '" + executable + "'";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string output;
  char chunk[4096];
  for (size_t got; pipe && (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  if (pipe) {
    EXPECT_EQ(pclose(pipe), 0);
  }
  // Num: Value Size Type Bind Vis Ndx Name
  const std::regex row(R"(^\s*\d+:\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)\s+(\S+))");
  std::vector<DynamicSymbol> symbols;
  std::istringstream lines(output);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, row)) {
      std::string name = match[2];
      name = name.substr(0, name.find('@'));
      symbols.push_back({name, match[1] != "UND"});
    }
  }
  return symbols;
}

TEST(KwPigsExports, ListHoldsTheTwentySevenMethodsInAlphabeticalOrder) {
  const std::vector<std::string> names = ListedNames();
  ASSERT_EQ(names.size(), 27u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 27u);
  for (const std::string& name : names) EXPECT_EQ(name.rfind("_ZN7CKwPigs", 0), 0u) << name;
}

// The listed methods are exported and defined, and nothing else of the drawing class is.
void ExpectExactlyTheListedMethods(const std::vector<DynamicSymbol>& symbols) {
  const std::vector<std::string> listed = ListedNames();
  std::set<std::string> exported;
  std::set<std::string> all;
  for (const DynamicSymbol& symbol : symbols) {
    all.insert(symbol.name);
    if (symbol.name.find("CKwPigs") == std::string::npos) continue;
    EXPECT_TRUE(symbol.defined) << symbol.name;
    exported.insert(symbol.name);
  }
  EXPECT_EQ(exported, std::set<std::string>(listed.begin(), listed.end()));
  // Constructor, destructor, Attach, ReleasePenAndBrush, EllipseRect and Round stay inside.
  for (const char* hidden : {"_ZN7CKwPigsC1Ev", "_ZN7CKwPigsC2Ev", "_ZN7CKwPigsD1Ev", "_ZN7CKwPigsD2Ev",
                             "_ZN7CKwPigs6AttachEP5HDC__", "_ZN7CKwPigs18ReleasePenAndBrushEv",
                             "_ZN7CKwPigs11EllipseRectEiiii", "_Z5Roundd"}) {
    EXPECT_EQ(all.count(hidden), 0u) << hidden;
  }
}

// The probe linked with the list alone, and the program itself.
TEST(KwPigsExports, ExecutablesExportExactlyTheListedMethods) {
  for (const char* executable : {KWPIGS_PROBE, VANDREL_PROGRAM}) {
    SCOPED_TRACE(executable);
    ExpectExactlyTheListedMethods(DynamicSymbols(executable));
  }
}

}  // namespace
