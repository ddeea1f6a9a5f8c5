#include "Expressions.h"

#include "Script.h"

namespace rc {
namespace {

constexpr int kMaxExpansionDepth = 64;

class Evaluator {
 public:
  Evaluator(const std::vector<Token>& tokens, size_t& pos, const Macros& macros, bool condition,
            int depth)
      : m_tokens(tokens), m_pos(pos), m_macros(macros), m_condition(condition), m_depth(depth) {}

  Value Expression() { return Binary(0); }
  // Only operators that bind more tightly than |.
  Value Term() { return Binary(Precedence("|")); }

 private:
  // Binary operators by rising precedence.
  static int Precedence(const std::string& op) {
    static const std::map<std::string, int> s_levels = {
        {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
        {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
        {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    const auto found = s_levels.find(op);
    return found == s_levels.end() ? 0 : found->second;
  }

  const Token* Peek() const { return m_pos < m_tokens.size() ? &m_tokens[m_pos] : nullptr; }

  [[noreturn]] void Fail(const std::string& message) const {
    const Token* at = Peek();
    if (!at && !m_tokens.empty()) at = &m_tokens.back();
    throw Error(at && at->file ? *at->file : std::string("<script>"), at ? at->line : 0, message);
  }

  Value Binary(int minimum) {
    Value left = Unary();
    for (;;) {
      const Token* op = Peek();
      if (!op || op->kind != TokenKind::Punct) return left;
      const int level = Precedence(op->text);
      if (level == 0 || level <= minimum) return left;
      const std::string text = op->text;
      ++m_pos;
      const Value right = Binary(level);
      left = Apply(text, left, right);
    }
  }

  Value Apply(const std::string& op, Value a, Value b) const {
    const uint32_t x = a.number, y = b.number;
    uint32_t r = 0;
    if (op == "|")
      r = x | y;
    else if (op == "&")
      r = x & y;
    else if (op == "^")
      r = x ^ y;
    else if (op == "+")
      r = x + y;
    else if (op == "-")
      r = x - y;
    else if (op == "*")
      r = x * y;
    else if (op == "<<")
      r = y < 32 ? x << y : 0;
    else if (op == ">>")
      r = y < 32 ? x >> y : 0;
    else if (op == "==")
      r = x == y;
    else if (op == "!=")
      r = x != y;
    else if (op == "<")
      r = x < y;
    else if (op == ">")
      r = x > y;
    else if (op == "<=")
      r = x <= y;
    else if (op == ">=")
      r = x >= y;
    else if (op == "&&")
      r = x && y;
    else if (op == "||")
      r = x || y;
    else {
      if (y == 0) Fail("division by zero");
      r = op == "/" ? x / y : x % y;
    }
    return Value{r, a.isLong || b.isLong};
  }

  Value Unary() {
    const Token* token = Peek();
    if (!token) Fail("expression expected");
    if (token->kind == TokenKind::Punct) {
      const std::string op = token->text;
      ++m_pos;
      if (op == "(") {
        const Value inner = Binary(0);
        const Token* close = Peek();
        if (!close || close->text != ")") Fail("')' expected");
        ++m_pos;
        return inner;
      }
      if (op != "-" && op != "+" && op != "~" && op != "!") {
        --m_pos;
        Fail("unexpected '" + op + "'");
      }
      const Value operand = Unary();
      if (op == "-") return Value{0u - operand.number, operand.isLong};
      if (op == "~") return Value{~operand.number, operand.isLong};
      if (op == "!") return Value{operand.number ? 0u : 1u, operand.isLong};
      return operand;
    }
    if (token->kind == TokenKind::Number) {
      ++m_pos;
      return Value{token->value, token->isLong};
    }
    if (token->kind == TokenKind::Identifier) return Name(*token);
    Fail("number expected");
  }

  Value Name(const Token& token) {
    ++m_pos;
    if (m_condition && token.text == "defined") {
      const bool parenthesised = Peek() && Peek()->text == "(";
      if (parenthesised) ++m_pos;
      const Token* name = Peek();
      if (!name || name->kind != TokenKind::Identifier) Fail("name expected after defined");
      ++m_pos;
      if (parenthesised) {
        if (!Peek() || Peek()->text != ")") Fail("')' expected");
        ++m_pos;
      }
      return Value{m_macros.count(name->text) ? 1u : 0u, false};
    }
    const auto macro = m_macros.find(token.text);
    if (macro == m_macros.end()) {
      if (m_condition) return Value{};
      --m_pos;
      Fail("undefined name " + token.text);
    }
    if (m_depth >= kMaxExpansionDepth) Fail("macro " + token.text + " expands without end");
    if (macro->second.empty()) {
      if (m_condition) return Value{};
      --m_pos;
      Fail("macro " + token.text + " has no value");
    }
    size_t inner = 0;
    Evaluator nested(macro->second, inner, m_macros, m_condition, m_depth + 1);
    const Value value = nested.Expression();
    if (inner != macro->second.size()) {
      --m_pos;
      Fail("macro " + token.text + " is not a number");
    }
    return value;
  }

  const std::vector<Token>& m_tokens;
  size_t& m_pos;
  const Macros& m_macros;
  const bool m_condition;
  const int m_depth;
};

}  // namespace

Value Evaluate(const std::vector<Token>& tokens, size_t& pos, const Macros& macros,
               bool condition) {
  Evaluator evaluator(tokens, pos, macros, condition, 0);
  return evaluator.Expression();
}

Value EvaluateStyleTerm(const std::vector<Token>& tokens, size_t& pos, const Macros& macros) {
  Evaluator evaluator(tokens, pos, macros, false, 0);
  return evaluator.Term();
}

bool StartsExpression(const Token& token, const Macros& macros) {
  switch (token.kind) {
    case TokenKind::Number:
      return true;
    case TokenKind::Identifier:
      return macros.count(token.text) != 0;
    case TokenKind::Punct:
      return token.text == "(" || token.text == "-" || token.text == "~" || token.text == "!" ||
             token.text == "+";
    case TokenKind::String:
      return false;
  }
  return false;
}

}  // namespace rc
