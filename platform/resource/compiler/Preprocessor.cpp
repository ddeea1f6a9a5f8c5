#include "Preprocessor.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

constexpr int kMaxIncludeDepth = 32;

bool IsStatementFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".rc" || extension == ".rc2" || extension == ".dlg";
}

// Joins continued lines; each joined line is followed by as many empty lines as it took in,
// so that later lines keep their numbers.
std::string JoinContinuations(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  int joined = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      ++joined;
      continue;
    }
    out.push_back(text[i]);
    if (text[i] == '\n') {
      out.append(static_cast<size_t>(joined), '\n');
      joined = 0;
    }
  }
  return out;
}

// Blanks out comments; a block comment keeps its line breaks, so that line numbers stay
// right. String and character literals are left alone.
std::string StripComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      out.push_back(c);
      if (c == quote || c == '\n')
        quote = 0;
      else if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
        out.push_back(text[++i]);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      out.push_back(c);
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      if (i < text.size()) out.push_back('\n');
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i += 2;
      while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
        if (text[i] == '\n') out.push_back('\n');
        ++i;
      }
      ++i;
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

Preprocessor::Preprocessor(const Options& options) : m_includeDirs(options.includeDirs) {
  static const std::string kCommandLine = "<command line>";
  for (const std::string& name : options.defines) {
    Token one;
    one.kind = TokenKind::Number;
    one.text = "1";
    one.value = 1;
    one.file = &kCommandLine;
    m_macros[name] = {one};
  }
}

std::vector<Token> Preprocessor::Run(const std::string& path) {
  std::vector<Token> tokens;
  ReadFile(path, true, 0, tokens);
  return tokens;
}

bool Preprocessor::Active() const { return m_conditions.empty() || m_conditions.back().active; }

void Preprocessor::ReadFile(const std::string& path, bool statements, int depth,
                            std::vector<Token>& out) {
  std::ifstream stream(path, std::ios::binary);
  m_files.push_back(path);
  const std::string* file = &m_files.back();
  if (!stream) throw Error(*file, 0, "cannot read the file");
  std::stringstream content;
  content << stream.rdbuf();
  std::istringstream lines(StripComments(JoinContinuations(content.str())));
  const size_t openConditions = m_conditions.size();
  std::string text;
  for (int number = 1; std::getline(lines, text); ++number) {
    const std::string line = Trim(text);
    if (!line.empty() && line[0] == '#') {
      Directive(Trim(line.substr(1)), file, number, depth, out);
    } else if (statements && Active() && !line.empty()) {
      for (Token& token : Tokenize(line, file, number)) out.push_back(std::move(token));
    }
  }
  if (m_conditions.size() != openConditions) throw Error(*file, 0, "#if without #endif");
}

void Preprocessor::Directive(const std::string& text, const std::string* file, int line, int depth,
                             std::vector<Token>& out) {
  size_t end = 0;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  const std::string name = text.substr(0, end);
  const std::string rest = Trim(text.substr(end));

  if (name == "if" || name == "ifdef" || name == "ifndef") {
    bool value = false;
    if (Active()) {
      const std::vector<Token> tokens = Tokenize(HeaderTests(rest, *file, line), file, line);
      if (name == "if") {
        size_t pos = 0;
        value = Evaluate(tokens, pos, m_macros, true).number != 0;
        if (pos != tokens.size()) throw Error(*file, line, "junk after #if expression");
      } else {
        if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
          throw Error(*file, line, "#" + name + " takes one name");
        value = m_macros.count(tokens[0].text) != 0;
        if (name == "ifndef") value = !value;
      }
    }
    m_conditions.push_back(Condition{Active() && value, value, false});
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (m_conditions.empty() || (m_conditions.back().inElse && name != "endif"))
      throw Error(*file, line, "#" + name + " without #if");
    Condition condition = m_conditions.back();
    m_conditions.pop_back();
    if (name == "endif") return;
    bool value = false;
    if (Active() && !condition.taken) {
      if (name == "else") {
        value = true;
      } else {
        const std::vector<Token> tokens = Tokenize(HeaderTests(rest, *file, line), file, line);
        size_t pos = 0;
        value = Evaluate(tokens, pos, m_macros, true).number != 0;
      }
    }
    m_conditions.push_back(Condition{Active() && value, condition.taken || value, name == "else"});
    return;
  }
  if (!Active()) return;

  if (name == "include") {
    if (depth >= kMaxIncludeDepth) throw Error(*file, line, "#include nested too deeply");
    if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') ||
                             (rest.front() == '<' && rest.back() == '>')))
      throw Error(*file, line, "#include takes \"file\" or <file>");
    const std::string included = rest.substr(1, rest.size() - 2);
    const std::string path = Locate(included, rest.front() == '"' ? file : nullptr);
    if (!path.empty()) {
      ReadFile(path, IsStatementFile(included), depth + 1, out);
      return;
    }
    // A system header has nothing a script uses.
    if (rest.front() == '<') return;
    throw Error(*file, line, "cannot find " + included);
  }
  if (name == "define") {
    size_t nameEnd = 0;
    while (nameEnd < rest.size() &&
           (std::isalnum(static_cast<unsigned char>(rest[nameEnd])) || rest[nameEnd] == '_'))
      ++nameEnd;
    if (nameEnd == 0) throw Error(*file, line, "#define without a name");
    // Function-like macros are left out: scripts use names with values.
    if (nameEnd < rest.size() && rest[nameEnd] == '(') return;
    m_macros[rest.substr(0, nameEnd)] = Tokenize(rest.substr(nameEnd), file, line);
    return;
  }
  if (name == "undef") {
    m_macros.erase(rest);
    return;
  }
  if (name == "pragma") return;
  if (name == "error") throw Error(*file, line, "#error " + rest);
  throw Error(*file, line, "unknown directive #" + name);
}

std::string Preprocessor::HeaderTests(std::string text, const std::string& from, int line) const {
  static const std::string kTest = "__has_include";
  for (size_t at = text.find(kTest); at != std::string::npos; at = text.find(kTest, at)) {
    // __has_include("file") or __has_include(<file>).
    const size_t open = text.find_first_not_of(" \t", at + kTest.size());
    const size_t close = open == std::string::npos ? open : text.find(')', open);
    if (open == std::string::npos || text[open] != '(' || close == std::string::npos)
      throw Error(from, line, "__has_include takes (\"file\") or (<file>)");
    std::string name = text.substr(open + 1, close - open - 1);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    const bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
    const bool angled = name.size() >= 2 && name.front() == '<' && name.back() == '>';
    if (!quoted && !angled) throw Error(from, line, "__has_include takes (\"file\") or (<file>)");
    const bool found = !Locate(name.substr(1, name.size() - 2), quoted ? &from : nullptr).empty();
    text.replace(at, close + 1 - at, 1, found ? '1' : '0');
  }
  return text;
}

std::string Preprocessor::Locate(const std::string& name, const std::string* besides) const {
  std::vector<std::string> folders;
  if (besides) folders.push_back(std::filesystem::path(*besides).parent_path().string());
  folders.insert(folders.end(), m_includeDirs.begin(), m_includeDirs.end());
  for (const std::string& folder : folders) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::is_regular_file(candidate)) return candidate.string();
  }
  return {};
}

std::string Preprocessor::FindFile(const std::string& name, const Token& from) {
  const std::string path = Locate(name, from.file);
  if (path.empty()) throw Error(*from.file, from.line, "cannot find " + name);
  m_files.push_back(path);
  return path;
}

}  // namespace rc
