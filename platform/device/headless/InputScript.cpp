#include "device/headless/InputScript.h"

#include <cctype>
#include <charconv>

#include "device/VirtualKeyNames.h"

namespace platform {
namespace {

constexpr uint32_t kLastVirtualKey = 0xFE;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The next word of rest, taken off it; empty at the end.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

std::string Lower(std::string_view word) {
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

template <typename Number>
bool ParseNumber(std::string_view word, int base, Number* value) {
  if (word.empty()) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
  return error == std::errc() && end == word.data() + word.size();
}

// Parses one line's command; false with error when the line is bad.
class LineParser {
 public:
  LineParser(std::string_view rest, int width, int height)
      : m_rest(rest), m_width(width), m_height(height) {}

  bool Parse(ScriptCommand* command, std::string* error) {
    m_error = error;
    const std::string word = Lower(NextWord(m_rest));
    using Kind = ScriptCommand::Kind;
    if (word == "wait") {
      std::string_view rest = m_rest;
      if (Lower(NextWord(rest)) == "for") {
        command->kind = Kind::WaitFor;
        m_rest = rest;
        return Text(command, "expected a file name after 'for'");
      }
      command->kind = Kind::Wait;
      return Milliseconds(&command->ms) && End();
    }
    if (word == "tap" || word == "doubletap" || word == "down" || word == "up") {
      command->kind = word == "tap"         ? Kind::Tap
                      : word == "doubletap" ? Kind::DoubleTap
                      : word == "down"      ? Kind::Down
                                            : Kind::Up;
      return Pixel("X", m_width, &command->x) && Pixel("Y", m_height, &command->y) && End();
    }
    if (word == "key") {
      command->kind = Kind::Key;
      if (!Key(&command->virtualKey)) return false;
      const std::string state = Lower(NextWord(m_rest));
      if (state != "down" && state != "up") return Fail("expected down or up after the key");
      command->keyDown = state == "down";
      return End();
    }
    if (word == "hold") {
      command->kind = Kind::Hold;
      return Key(&command->virtualKey) && Milliseconds(&command->ms) && End();
    }
    if (word == "window" || word == "screenshot" || word == "counts") {
      command->kind = word == "window"       ? Kind::Window
                      : word == "screenshot" ? Kind::Screenshot
                                             : Kind::Counts;
      return Text(command, word == "window" ? "expected the window's title" : "expected a file name");
    }
    return Fail("unknown command '" + word + "'");
  }

 private:
  bool Fail(const std::string& message) {
    *m_error = message;
    return false;
  }

  // The rest of the line as the command's text; missing when it is empty.
  bool Text(ScriptCommand* command, const char* missing) {
    command->text = std::string(Trim(m_rest));
    return !command->text.empty() || Fail(missing);
  }

  bool End() {
    const std::string_view extra = NextWord(m_rest);
    return extra.empty() || Fail("unexpected '" + std::string(extra) + "' at the end");
  }

  bool Milliseconds(Millis* ms) {
    const std::string_view word = NextWord(m_rest);
    uint32_t value = 0;
    if (!ParseNumber(word, 10, &value))
      return Fail("expected milliseconds (0 ... 4294967295), found '" + std::string(word) + "'");
    *ms = value;
    return true;
  }

  bool Pixel(const char* axis, int size, int* value) {
    const std::string_view word = NextWord(m_rest);
    if (!ParseNumber(word, 10, value) || *value < 0 || *value >= size)
      return Fail(std::string("expected ") + axis + " on the screen (0 ... " +
                  std::to_string(size - 1) + "), found '" + std::string(word) + "'");
    return true;
  }

  bool Key(uint32_t* key) {
    const std::string_view word = NextWord(m_rest);
    uint32_t value = 0;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const bool number = hex ? ParseNumber(word.substr(2), 16, &value) : ParseNumber(word, 10, &value);
    if (!number) value = VirtualKeyFromName(word);
    if (value == 0 || value > kLastVirtualKey)
      return Fail("expected a key (1 ... 254, 0x01 ... 0xFE, or a name such as RETURN), found '" +
                  std::string(word) + "'");
    *key = value;
    return true;
  }

  std::string_view m_rest;
  int m_width;
  int m_height;
  std::string* m_error = nullptr;
};

}  // namespace

ParsedScript ParseInputScript(std::string_view text, int screenWidth, int screenHeight) {
  ParsedScript parsed;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    ScriptCommand command;
    command.line = number;
    if (!LineParser(line, screenWidth, screenHeight).Parse(&command, &parsed.error)) {
      parsed.errorLine = number;
      parsed.commands.clear();
      return parsed;
    }
    parsed.commands.push_back(std::move(command));
  }
  return parsed;
}

}  // namespace platform
