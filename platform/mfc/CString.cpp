#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "afxstr.h"
#include "afxtrace.h"
#include "afxwin.h"
#include "core/CodePage.h"
#include "core/Format.h"

namespace {

size_t Length(const WCHAR* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

WCHAR Lower(WCHAR c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  return c;
}

bool IsSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Clamps [first, first + count) to [0, length).
void Clamp(int length, int& first, int& count) {
  first = std::clamp(first, 0, length);
  count = std::clamp(count, 0, length - first);
}

}  // namespace

CString::CString(const WCHAR* text) : m_text(text ? text : u"") {}
CString::CString(const WCHAR* text, int length)
    : m_text(text && length > 0 ? std::u16string(text, length) : std::u16string()) {}
CString::CString(WCHAR ch, int repeat) : m_text(repeat > 0 ? repeat : 0, ch) {}
CString::CString(const char* text) : m_text(text ? platform::AnsiToUtf16(text) : u"") {}
CString::CString(const CStringA& text) : m_text(platform::AnsiToUtf16(text.GetString())) {}

CString& CString::operator=(const WCHAR* text) {
  m_text = text ? text : u"";
  return *this;
}
CString& CString::operator=(WCHAR ch) {
  m_text.assign(1, ch);
  return *this;
}
CString& CString::operator=(const char* text) {
  m_text = text ? platform::AnsiToUtf16(text) : u"";
  return *this;
}

WCHAR CString::GetAt(int index) const {
  ASSERT(index >= 0 && index < GetLength());
  return index >= 0 && index < GetLength() ? m_text[index] : 0;
}

void CString::SetAt(int index, WCHAR ch) {
  ASSERT(index >= 0 && index < GetLength());
  if (index >= 0 && index < GetLength()) m_text[index] = ch;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}
CString& CString::operator+=(const WCHAR* text) {
  if (text) m_text += text;
  return *this;
}
CString& CString::operator+=(WCHAR ch) {
  m_text.push_back(ch);
  return *this;
}
CString operator+(const CString& a, const CString& b) {
  CString r(a);
  return r += b;
}
CString operator+(const CString& a, const WCHAR* b) {
  CString r(a);
  return r += b;
}
CString operator+(const WCHAR* a, const CString& b) {
  CString r(a);
  return r += b;
}
CString operator+(const CString& a, WCHAR b) {
  CString r(a);
  return r += b;
}
CString operator+(WCHAR a, const CString& b) {
  CString r(a);
  return r += b;
}

int CString::Compare(const WCHAR* text) const {
  const int c = m_text.compare(text ? text : u"");
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const WCHAR* text) const {
  const WCHAR* a = m_text.c_str();
  const WCHAR* b = text ? text : u"";
  for (;; ++a, ++b) {
    const WCHAR x = Lower(*a), y = Lower(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

int CString::Find(WCHAR ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = m_text.find(ch, start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const WCHAR* text, int start) const {
  if (!text || start < 0 || start > GetLength()) return -1;
  const size_t at = m_text.find(text, start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
  const size_t at = m_text.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  Clamp(GetLength(), first, count);
  return CString(m_text.c_str() + first, count);
}

int CString::Delete(int index, int count) {
  if (index < GetLength() && count > 0) {
    Clamp(GetLength(), index, count);
    m_text.erase(index, count);
  }
  return GetLength();
}

int CString::Insert(int index, WCHAR ch) {
  m_text.insert(m_text.begin() + std::clamp(index, 0, GetLength()), ch);
  return GetLength();
}

int CString::Insert(int index, const WCHAR* text) {
  if (text) m_text.insert(std::clamp(index, 0, GetLength()), text);
  return GetLength();
}

int CString::Replace(WCHAR oldChar, WCHAR newChar) {
  int n = 0;
  for (auto& c : m_text)
    if (c == oldChar) c = newChar, ++n;
  return n;
}

int CString::Replace(const WCHAR* oldText, const WCHAR* newText) {
  const size_t oldLength = Length(oldText);
  if (oldLength == 0) return 0;
  const std::u16string replacement(newText ? newText : u"");
  int n = 0;
  for (size_t at = m_text.find(oldText); at != std::u16string::npos;
       at = m_text.find(oldText, at + replacement.size()), ++n)
    m_text.replace(at, oldLength, replacement);
  return n;
}

int CString::Remove(WCHAR ch) {
  const size_t before = m_text.size();
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_text.size() && IsSpace(m_text[n])) ++n;
  m_text.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_text.empty() && IsSpace(m_text.back())) m_text.pop_back();
  return *this;
}

BOOL CString::LoadString(UINT nID) {
  const WCHAR* text = nullptr;
  const int length = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&text), 0);
  m_text.assign(text ? text : u"", static_cast<size_t>(length));
  return length > 0;
}

void CString::Format(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  m_text = platform::FormatV(format, args);
  va_end(args);
}

WCHAR* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(minLength);
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(Length(m_text.c_str()));
  m_text.resize(std::min(newLength, GetLength()));
}

CStringA::CStringA(const char* text) : m_text(text ? text : "") {}
CStringA::CStringA(const char* text, int length)
    : m_text(text && length > 0 ? std::string(text, length) : std::string()) {}
CStringA::CStringA(char ch, int repeat) : m_text(repeat > 0 ? repeat : 0, ch) {}
CStringA::CStringA(const CString& text) : m_text(platform::Utf16ToAnsi(text.Str())) {}
CStringA::CStringA(const WCHAR* text) : m_text(platform::Utf16ToAnsi(text ? text : u"")) {}

CStringA& CStringA::operator=(const char* text) {
  m_text = text ? text : "";
  return *this;
}

char CStringA::GetAt(int index) const {
  ASSERT(index >= 0 && index < GetLength());
  return index >= 0 && index < GetLength() ? m_text[index] : 0;
}

void CStringA::SetAt(int index, char ch) {
  ASSERT(index >= 0 && index < GetLength());
  if (index >= 0 && index < GetLength()) m_text[index] = ch;
}

CStringA& CStringA::operator+=(const CStringA& text) {
  m_text += text.m_text;
  return *this;
}
CStringA& CStringA::operator+=(const char* text) {
  if (text) m_text += text;
  return *this;
}
CStringA& CStringA::operator+=(char ch) {
  m_text.push_back(ch);
  return *this;
}
CStringA operator+(const CStringA& a, const CStringA& b) {
  CStringA r(a);
  return r += b;
}

int CStringA::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = m_text.find(ch, start);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CStringA::ReverseFind(char ch) const {
  const size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CStringA CStringA::Left(int count) const { return Mid(0, count); }
CStringA CStringA::Mid(int first) const { return Mid(first, GetLength()); }
CStringA CStringA::Mid(int first, int count) const {
  Clamp(GetLength(), first, count);
  return CStringA(m_text.c_str() + first, count);
}

int CStringA::Delete(int index, int count) {
  if (index < GetLength() && count > 0) {
    Clamp(GetLength(), index, count);
    m_text.erase(index, count);
  }
  return GetLength();
}

char* CStringA::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(minLength);
  return m_text.data();
}

void CStringA::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_text.c_str()));
  m_text.resize(std::min(newLength, GetLength()));
}
