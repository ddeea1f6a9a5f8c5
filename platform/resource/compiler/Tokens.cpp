#include "Tokens.h"

#include <cctype>

#include "Script.h"
#include "core/Utf.h"

namespace rc {
namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Two-character operators first, so that "<<" is not read as two "<".
const char* const kPunctuation[] = {"<<", ">>", "==", "!=", "&&", "||", "<=", ">=", "|",
                                    "&",  "^",  "~",  "!",  "+",  "-",  "*",  "/",  "%",
                                    "(",  ")",  ",",  "{",  "}",  "<",  ">",  "#"};

Token ReadNumber(const std::string& text, size_t& at, const std::string* file, int line) {
  const size_t start = at;
  int base = 10;
  if (text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    base = 16;
    at += 2;
  } else if (text[at] == '0') {
    base = 8;
  }
  uint64_t value = 0;
  size_t digits = 0;
  for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at, ++digits) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
    if (digit >= base)
      throw Error(*file, line, "bad digit in number " + text.substr(start, at - start + 1));
    value = value * base + digit;
    if (value > 0xFFFFFFFFull)
      throw Error(*file, line, "number out of range: " + text.substr(start));
  }
  if (base == 16 && digits == 0) throw Error(*file, line, "bad hexadecimal number");
  Token token;
  token.kind = TokenKind::Number;
  token.value = static_cast<uint32_t>(value);
  for (; at < text.size() &&
         (text[at] == 'l' || text[at] == 'L' || text[at] == 'u' || text[at] == 'U');
       ++at)
    if (text[at] == 'l' || text[at] == 'L') token.isLong = true;
  if (at < text.size() && IsNameChar(text[at]))
    throw Error(*file, line, "bad number " + text.substr(start, at - start + 1));
  token.text = text.substr(start, at - start);
  return token;
}

// A string literal from its opening quote: C escapes, and "" for a quote.
Token ReadString(const std::string& text, size_t& at, bool wide, const std::string* file,
                 int line) {
  std::string bytes;
  ++at;
  for (;;) {
    if (at >= text.size()) throw Error(*file, line, "unterminated string");
    const char c = text[at++];
    if (c == '"') {
      if (at < text.size() && text[at] == '"') {
        bytes.push_back('"');
        ++at;
        continue;
      }
      break;
    }
    if (c != '\\') {
      bytes.push_back(c);
      continue;
    }
    if (at >= text.size()) throw Error(*file, line, "unterminated string");
    const char e = text[at++];
    switch (e) {
      case 'n':
        bytes.push_back('\n');
        break;
      case 't':
        bytes.push_back('\t');
        break;
      case 'r':
        bytes.push_back('\r');
        break;
      case 'a':
        bytes.push_back('\a');
        break;
      case '0':
        bytes.push_back('\0');
        break;
      case '\\':
        bytes.push_back('\\');
        break;
      case '"':
        bytes.push_back('"');
        break;
      default:
        throw Error(*file, line, std::string("unknown escape \\") + e);
    }
  }
  Token token;
  token.kind = TokenKind::String;
  token.wide = wide;
  token.string = platform::Utf8ToUtf16(bytes);
  return token;
}

}  // namespace

std::vector<Token> Tokenize(const std::string& text, const std::string* file, int line) {
  std::vector<Token> tokens;
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    Token token;
    if ((c == 'L' || c == 'l') && at + 1 < text.size() && text[at + 1] == '"') {
      ++at;
      token = ReadString(text, at, true, file, line);
    } else if (c == '"') {
      token = ReadString(text, at, false, file, line);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      token = ReadNumber(text, at, file, line);
    } else if (IsNameStart(c)) {
      const size_t start = at;
      while (at < text.size() && IsNameChar(text[at])) ++at;
      token.kind = TokenKind::Identifier;
      token.text = text.substr(start, at - start);
    } else {
      for (const char* punct : kPunctuation) {
        const std::string p(punct);
        if (text.compare(at, p.size(), p) == 0) {
          token.kind = TokenKind::Punct;
          token.text = p;
          at += p.size();
          break;
        }
      }
      if (token.text.empty())
        throw Error(*file, line, std::string("unexpected character '") + c + "'");
    }
    token.file = file;
    token.line = line;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool IsKeyword(const Token& token, const char* keyword) {
  if (token.kind != TokenKind::Identifier) return false;
  size_t i = 0;
  for (; keyword[i]; ++i)
    if (i >= token.text.size() ||
        std::toupper(static_cast<unsigned char>(token.text[i])) != keyword[i])
      return false;
  return i == token.text.size();
}

}  // namespace rc
