#pragma once
// CString (UTF-16) and CStringA (8-bit), values passed by copy as in the framework.
#include <string>

#include "wintypes.h"

class CStringA;

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const WCHAR* text);
  CString(const WCHAR* text, int length);
  CString(WCHAR ch, int repeat = 1);
  // 8-bit text converts through the ANSI code page, up to its first zero byte.
  CString(const char* text);
  CString(const CStringA& text);
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const WCHAR* text);
  CString& operator=(WCHAR ch);
  CString& operator=(const char* text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  // A position outside the text is the caller's fault: asserted, and 0 is returned.
  WCHAR GetAt(int index) const;
  void SetAt(int index, WCHAR ch);
  WCHAR operator[](int index) const { return GetAt(index); }
  operator const WCHAR*() const { return m_text.c_str(); }
  const WCHAR* GetString() const { return m_text.c_str(); }
  const std::u16string& Str() const { return m_text; }

  CString& operator+=(const CString& text);
  CString& operator+=(const WCHAR* text);
  CString& operator+=(WCHAR ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const WCHAR* b);
  friend CString operator+(const WCHAR* a, const CString& b);
  friend CString operator+(const CString& a, WCHAR b);
  friend CString operator+(WCHAR a, const CString& b);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }
  friend bool operator==(const WCHAR* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const WCHAR* b) { return !(a == b); }
  friend bool operator!=(const WCHAR* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

  int Compare(const WCHAR* text) const;
  int CompareNoCase(const WCHAR* text) const;

  // Positions, or -1 for none.
  int Find(WCHAR ch, int start = 0) const;
  int Find(const WCHAR* text, int start = 0) const;
  int ReverseFind(WCHAR ch) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  // Returns the new length.
  int Delete(int index, int count = 1);
  int Insert(int index, WCHAR ch);
  int Insert(int index, const WCHAR* text);
  int Replace(WCHAR oldChar, WCHAR newChar);
  int Replace(const WCHAR* oldText, const WCHAR* newText);
  int Remove(WCHAR ch);
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();

  // String nID of the application's string table; FALSE (and the text empty) when there is
  // none.
  BOOL LoadString(UINT nID);

  void Format(const WCHAR* format, ...);

  // A writable buffer of at least minLength characters (and a terminator); ReleaseBuffer
  // takes the length up to the first zero character, or newLength.
  WCHAR* GetBuffer(int minLength);
  WCHAR* GetBuffer() { return GetBuffer(GetLength()); }
  void ReleaseBuffer(int newLength = -1);

 private:
  std::u16string m_text;
};

class CStringA {
 public:
  CStringA() = default;
  CStringA(const CStringA&) = default;
  CStringA(CStringA&&) noexcept = default;
  CStringA(const char* text);
  CStringA(const char* text, int length);
  CStringA(char ch, int repeat = 1);
  // UTF-16 text converts to the ANSI code page; characters it lacks become '?'.
  CStringA(const CString& text);
  CStringA(const WCHAR* text);
  CStringA& operator=(const CStringA&) = default;
  CStringA& operator=(CStringA&&) noexcept = default;
  CStringA& operator=(const char* text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return m_text.c_str(); }
  const char* GetString() const { return m_text.c_str(); }
  const std::string& Str() const { return m_text; }

  CStringA& operator+=(const CStringA& text);
  CStringA& operator+=(const char* text);
  CStringA& operator+=(char ch);
  friend CStringA operator+(const CStringA& a, const CStringA& b);
  friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CStringA& a, const char* b) { return a.m_text == (b ? b : ""); }
  friend bool operator!=(const CStringA& a, const CStringA& b) { return !(a == b); }
  friend bool operator!=(const CStringA& a, const char* b) { return !(a == b); }

  int Find(char ch, int start = 0) const;
  int ReverseFind(char ch) const;
  CStringA Left(int count) const;
  CStringA Mid(int first) const;
  CStringA Mid(int first, int count) const;
  int Delete(int index, int count = 1);

  char* GetBuffer(int minLength);
  char* GetBuffer() { return GetBuffer(GetLength()); }
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_text;
};

typedef CString CStringW;
