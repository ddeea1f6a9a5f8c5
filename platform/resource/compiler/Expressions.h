#pragma once
// Macros and the integer expressions of scripts and of #if lines.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Tokens.h"

namespace rc {

// Object-like macros (#define NAME tokens); function-like ones are not kept.
using Macros = std::map<std::string, std::vector<Token>>;

struct Value {
  uint32_t number = 0;
  bool isLong = false;  // an operand was written with an L suffix
};

// Reads the longest expression at tokens[pos], moving pos past it: numbers, names that
// macros give a value, parentheses, the unary operators - ~ ! + and C's binary operators.
// In a condition (#if), unknown names count as 0 and defined NAME is understood; elsewhere an
// unknown name is an error. Throws Error.
Value Evaluate(const std::vector<Token>& tokens, size_t& pos, const Macros& macros, bool condition);
// The same, stopping before a | (a term of a style, which NOT may take away).
Value EvaluateStyleTerm(const std::vector<Token>& tokens, size_t& pos, const Macros& macros);

// Whether an expression can start with this token.
bool StartsExpression(const Token& token, const Macros& macros);

}  // namespace rc
