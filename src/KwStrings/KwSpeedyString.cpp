#include "KwSpeedyString.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kSlack = 20;
const int kMaxWord = 1023;

// White space as the C library's "%s" conversion skips it.
bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Min(int a, int b) { return a < b ? a : b; }

}  // namespace

CKwSpeedyString::CKwSpeedyString() { Construct(kSlack); }

CKwSpeedyString::CKwSpeedyString(int n) { Construct(n); }

// An instance cannot exist without its buffer: when even the first allocation fails, the
// failure is reported and the process ends.
void CKwSpeedyString::Construct(int n) {
  ASSERT(n >= 0 && n < INT_MAX);
  if (n < 0 || n == INT_MAX) n = 0;
  m_pData = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
  ASSERT(m_pData != NULL);
  if (m_pData == NULL) abort();
  m_pData[0] = 0;
  m_pCursor = m_pData;
  m_nCapacity = n;
  m_nLength = 0;
}

CKwSpeedyString::~CKwSpeedyString() {
  if (m_pData != NULL) free(m_pData);
}

// Every copy below is cut to the capacity: after a failed growth the buffer keeps its old
// size, and the text is then shortened rather than written past its end.
void CKwSpeedyString::Assign(const char* text) {
  ASSERT(text != NULL);
  if (text == NULL) text = "";
  const size_t length = strlen(text);
  const int n = length > static_cast<size_t>(INT_MAX - kSlack - 1) ? INT_MAX - kSlack - 1
                                                                      : static_cast<int>(length);
  // A text inside this very buffer would be emptied by Reserve: it is copied first.
  std::string own;
  if (Holds(text)) {
    own.assign(text, n);
    text = own.c_str();
  }
  Reserve(n);
  m_nLength = Min(n, m_nCapacity);
  memcpy(m_pData, text, m_nLength);
  m_pData[m_nLength] = 0;
  m_pCursor = m_pData;
}

void CKwSpeedyString::Assign(const CKwSpeedyString& other) {
  if (&other == this) {
    m_pCursor = m_pData;
    return;
  }
  const int n = other.m_nLength;
  Reserve(n);
  m_nLength = Min(n, m_nCapacity);
  memcpy(m_pData, other.m_pData, m_nLength);
  m_pData[m_nLength] = 0;
  m_pCursor = m_pData;
}

void CKwSpeedyString::Assign(const CStringA& text) {
  const int n = text.GetLength();
  Reserve(n);
  m_nLength = Min(n, m_nCapacity);
  memcpy(m_pData, text.GetString(), m_nLength);
  m_pData[m_nLength] = 0;
  m_pCursor = m_pData;
  ASSERT(m_pData[m_nLength] == 0);
}

int CKwSpeedyString::GetLength() { return m_nLength; }

BOOL CKwSpeedyString::operator==(const char* text) {
  if (text == NULL) return FALSE;
  return strlen(text) == static_cast<size_t>(m_nLength) && strcmp(m_pData, text) == 0;
}

BOOL CKwSpeedyString::operator==(const CKwSpeedyString& other) {
  return m_nLength == other.m_nLength && strcmp(m_pData, other.m_pData) == 0;
}

void CKwSpeedyString::Empty() {
  m_nLength = 0;
  m_pData[0] = 0;
}

void CKwSpeedyString::TrimLeft() {
  int count = 0;
  while (count < m_nLength &&
         (m_pData[count] == ' ' || m_pData[count] == 13 || m_pData[count] == 10))
    count++;
  if (count == 0) return;
  memmove(m_pData, m_pData + count, m_nLength - count + 1);
  m_nLength -= count;
}

void CKwSpeedyString::Reserve(int n) {
  if (n > m_nCapacity) Grow(n + kSlack);
  m_nLength = 0;
  m_pData[0] = 0;
}

void CKwSpeedyString::UpdateLength() {
  // strlen, bounded by the buffer in case the text lost its terminator through m_pData.
  m_nLength = static_cast<int>(strnlen(m_pData, m_nCapacity));
  m_pData[m_nLength] = 0;
}

void CKwSpeedyString::Append(const char* bytes, int n) {
  ASSERT(n >= 0 && (bytes != NULL || n == 0));
  if (n < 0 || (bytes == NULL && n > 0)) return;
  if (n > INT_MAX - kSlack - 1 - m_nLength) n = INT_MAX - kSlack - 1 - m_nLength;
  // Bytes of this very buffer would move with its growth: they are copied first.
  std::string own;
  if (Holds(bytes)) {
    own.assign(bytes, n);
    bytes = own.data();
  }
  // Reaching the capacity is reported and grows the buffer, even with nothing to append.
  if (m_nLength + n >= m_nCapacity) {
    ASSERT(m_nLength + n < m_nCapacity);
    Grow(m_nLength + n + kSlack);
  }
  n = Min(n, m_nCapacity - m_nLength);
  if (n > 0) memcpy(m_pData + m_nLength, bytes, n);
  m_nLength += n;
  m_pData[m_nLength] = 0;
}

void CKwSpeedyString::AppendChar(char c) {
  if (m_nLength == m_nCapacity) Grow(m_nCapacity + kSlack);
  if (m_nLength == m_nCapacity) return;
  m_pData[m_nLength] = c;
  m_nLength++;
  m_pData[m_nLength] = 0;
  ASSERT(m_nLength <= m_nCapacity);
}

void CKwSpeedyString::Split(char ch, CKwSpeedyString& left, CKwSpeedyString& right) {
  // Taken aside first, so that this object may also be one of the targets.
  const std::string text(m_pData, m_nLength);
  const size_t separator = text.find(ch);
  const std::string leftText = text.substr(0, separator);
  const std::string rightText = separator == std::string::npos ? "" : text.substr(separator + 1);

  left.Reserve(static_cast<int>(leftText.size()));
  left.m_nLength = Min(static_cast<int>(leftText.size()), left.m_nCapacity);
  memcpy(left.m_pData, leftText.data(), left.m_nLength);
  left.m_pData[left.m_nLength] = 0;

  right.Reserve(separator == std::string::npos ? 0 : static_cast<int>(text.size() - separator));
  right.m_nLength = Min(static_cast<int>(rightText.size()), right.m_nCapacity);
  memcpy(right.m_pData, rightText.data(), right.m_nLength);
  right.m_pData[right.m_nLength] = 0;
}

bool CKwSpeedyString::Holds(const char* bytes) const {
  const uintptr_t at = reinterpret_cast<uintptr_t>(bytes);
  const uintptr_t start = reinterpret_cast<uintptr_t>(m_pData);
  return at >= start && at <= start + m_nCapacity;
}

char* CKwSpeedyString::ClampedCursor() {
  char* end = m_pData + m_nLength;
  if (m_pCursor > end) m_pCursor = end;
  return end;
}

char* CKwSpeedyString::FindFromCursor(char c) {
  char* end = ClampedCursor();
  while (m_pCursor < end) {
    if (*m_pCursor == c) return m_pCursor;
    m_pCursor++;
  }
  return NULL;
}

CString CKwSpeedyString::GetNextWord() {
  ClampedCursor();
  while (IsWhite(*m_pCursor)) m_pCursor++;
  int length = 0;
  while (m_pCursor[length] != 0 && !IsWhite(m_pCursor[length])) length++;

  char word[kMaxWord + 1];
  const int kept = Min(length, kMaxWord);
  memcpy(word, m_pCursor, kept);
  word[kept] = 0;
  m_pCursor += length;
  return CString(word);
}

void CKwSpeedyString::Grow(int n) {
  // The buffer never becomes too small for the text it holds.
  if (n < m_nLength) n = m_nLength;
  char* data = static_cast<char*>(realloc(m_pData, static_cast<size_t>(n) + 1));
  ASSERT(data != NULL);
  if (data == NULL) return;
  m_pData = data;
  m_nCapacity = n;
  m_pCursor = m_pData;
}
