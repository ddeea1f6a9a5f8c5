#pragma once
// The script's preprocessing: #include, #define, #undef, #if/#ifdef/#ifndef/#elif/#else/
// #endif and #pragma (ignored). Headers (files not named .rc, .rc2 or .dlg) give only their
// definitions; the script and the resource files it includes give statements.
#include <deque>
#include <string>
#include <vector>

#include "Expressions.h"
#include "Script.h"
#include "Tokens.h"

namespace rc {

class Preprocessor {
 public:
  explicit Preprocessor(const Options& options);

  // The tokens of the resource statements of the script at path. Throws Error.
  std::vector<Token> Run(const std::string& path);
  const Macros& Definitions() const { return m_macros; }
  // A file named in a statement of the file from: beside it, then in the include folders.
  // Throws Error when there is none.
  std::string FindFile(const std::string& name, const Token& from);
  // Every file read or found so far.
  const std::deque<std::string>& Files() const { return m_files; }

 private:
  void ReadFile(const std::string& path, bool statements, int depth, std::vector<Token>& out);
  void Directive(const std::string& text, const std::string* file, int line, int depth,
                 std::vector<Token>& out);
  bool Active() const;
  // A condition's text with each __has_include(...) replaced by 1 or 0.
  std::string HeaderTests(std::string text, const std::string& from, int line) const;
  // A file beside besides (when given), else in the include folders; empty when there is none.
  std::string Locate(const std::string& name, const std::string* besides) const;

  struct Condition {
    bool active = false;  // this branch is being read
    bool taken = false;   // a branch of this #if has been read
    bool inElse = false;
  };

  std::vector<std::string> m_includeDirs;
  Macros m_macros;
  std::vector<Condition> m_conditions;
  // Token::file points into here; a deque keeps the names in place.
  std::deque<std::string> m_files;
};

}  // namespace rc
