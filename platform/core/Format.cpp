#include "core/Format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/CodePage.h"

namespace platform {
namespace {

enum class Length { Default, Short, Long, LongLong, Size };

struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  Length length = Length::Default;
  char16_t conversion = 0;
};

void AppendAscii(std::u16string& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

void AppendPadded(std::u16string& out, std::u16string_view text, const Spec& spec) {
  if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
    text = text.substr(0, spec.precision);
  const bool left = spec.flags.find('-') != std::string::npos;
  const size_t pad =
      spec.width > 0 && static_cast<size_t>(spec.width) > text.size() ? spec.width - text.size() : 0;
  if (!left) out.append(pad, u' ');
  out.append(text);
  if (left) out.append(pad, u' ');
}

std::string NarrowSpec(const Spec& spec, const char* length, char conversion) {
  std::string narrow(1, '%');
  narrow.append(spec.flags);
  if (spec.width >= 0) narrow.append(std::to_string(spec.width));
  if (spec.precision >= 0) {
    narrow.push_back('.');
    narrow.append(std::to_string(spec.precision));
  }
  narrow.append(length);
  narrow.push_back(conversion);
  return narrow;
}

template <class T>
void AppendNumber(std::u16string& out, const Spec& spec, const char* length, char conversion, T value) {
  const std::string narrow = NarrowSpec(spec, length, conversion);
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, narrow.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buffer) {
    AppendAscii(out, buffer);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), narrow.c_str(), value);
  AppendAscii(out, big.c_str());
}

}  // namespace

std::u16string FormatV(const char16_t* format, va_list args) {
  std::u16string out;
  if (!format) return out;
  va_list ap;
  va_copy(ap, args);
  for (const char16_t* p = format; *p;) {
    if (*p != u'%') {
      out.push_back(*p++);
      continue;
    }
    const char16_t* start = p++;
    if (*p == u'%') {
      out.push_back(u'%');
      ++p;
      continue;
    }
    Spec spec;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
      spec.flags.push_back(static_cast<char>(*p++));
    if (*p == u'*') {
      spec.width = va_arg(ap, int);
      if (spec.width < 0) {
        spec.flags.push_back('-');
        spec.width = -spec.width;
      }
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
    }
    if (*p == u'.') {
      ++p;
      spec.precision = 0;
      if (*p == u'*') {
        spec.precision = va_arg(ap, int);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') spec.precision = spec.precision * 10 + (*p++ - u'0');
      }
    }
    if (*p == u'h') {
      spec.length = Length::Short;
      ++p;
      if (*p == u'h') ++p;
    } else if (*p == u'l') {
      ++p;
      spec.length = Length::Long;
      if (*p == u'l') {
        spec.length = Length::LongLong;
        ++p;
      }
    } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
      spec.length = Length::LongLong;
      p += 3;
    } else if (*p == u'z' || *p == u'I') {
      spec.length = Length::Size;
      ++p;
    }
    spec.conversion = *p;
    if (!*p) {
      out.append(start);
      break;
    }
    ++p;
    switch (spec.conversion) {
      case u'd':
      case u'i':
        if (spec.length == Length::LongLong)
          AppendNumber(out, spec, "ll", 'd', va_arg(ap, long long));
        else if (spec.length == Length::Size)
          AppendNumber(out, spec, "z", 'd', va_arg(ap, std::ptrdiff_t));
        else if (spec.length == Length::Short)
          AppendNumber(out, spec, "", 'd', static_cast<int>(static_cast<short>(va_arg(ap, int))));
        else
          AppendNumber(out, spec, "", 'd', va_arg(ap, int));
        break;
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        const char conversion = static_cast<char>(spec.conversion);
        if (spec.length == Length::LongLong)
          AppendNumber(out, spec, "ll", conversion, va_arg(ap, unsigned long long));
        else if (spec.length == Length::Size)
          AppendNumber(out, spec, "z", conversion, va_arg(ap, size_t));
        else if (spec.length == Length::Short)
          AppendNumber(out, spec, "", conversion,
                       static_cast<unsigned>(static_cast<unsigned short>(va_arg(ap, unsigned))));
        else
          AppendNumber(out, spec, "", conversion, va_arg(ap, unsigned));
        break;
      }
      case u'p':
        AppendNumber(out, spec, "", 'p', va_arg(ap, void*));
        break;
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
        AppendNumber(out, spec, "", static_cast<char>(spec.conversion), va_arg(ap, double));
        break;
      case u'c': {
        const char16_t c = static_cast<char16_t>(va_arg(ap, int));
        AppendPadded(out, std::u16string_view(&c, 1), Spec{spec.flags, spec.width, -1, spec.length, 0});
        break;
      }
      case u'C': {
        const char c = static_cast<char>(va_arg(ap, int));
        const std::u16string wide = AnsiToUtf16(std::string_view(&c, 1));
        AppendPadded(out, wide, Spec{spec.flags, spec.width, -1, spec.length, 0});
        break;
      }
      case u's': {
        const char16_t* text = va_arg(ap, const char16_t*);
        AppendPadded(out, text ? std::u16string_view(text) : std::u16string_view(u"(null)"), spec);
        break;
      }
      case u'S': {
        const char* text = va_arg(ap, const char*);
        AppendPadded(out, text ? AnsiToUtf16(text) : std::u16string(u"(null)"), spec);
        break;
      }
      default:
        out.append(start, p);  // not a conversion: kept as written
        break;
    }
  }
  va_end(ap);
  return out;
}

std::u16string Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return text;
}

}  // namespace platform
