#pragma once
// The tokens of a script line: numbers, names, string literals and punctuation.
#include <cstdint>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Number, Identifier, String, Punct };

struct Token {
  TokenKind kind = TokenKind::Punct;
  std::string text;       // as written (names, punctuation, numbers)
  uint32_t value = 0;     // numbers
  bool isLong = false;    // numbers written with an L suffix
  std::u16string string;  // string literals, decoded
  bool wide = false;      // string literals written L"..."
  const std::string* file = nullptr;
  int line = 0;
};

// Splits a line (comments already removed) into tokens; throws Error on a malformed number or
// an unterminated string. Text is UTF-8.
std::vector<Token> Tokenize(const std::string& text, const std::string* file, int line);

// Case-insensitive comparison of a name with a keyword in upper case.
bool IsKeyword(const Token& token, const char* keyword);

}  // namespace rc
