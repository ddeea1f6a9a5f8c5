#pragma once
// A growable 8-bit string on the C heap with a read cursor that walks the text word by word.
#include <afx.h>

class CKwSpeedyString {
 public:
  CKwSpeedyString();
  explicit CKwSpeedyString(int n);
  ~CKwSpeedyString();
  CKwSpeedyString(const CKwSpeedyString&) = delete;
  CKwSpeedyString& operator=(const CKwSpeedyString&) = delete;

  void Assign(const char* text);
  void Assign(const CKwSpeedyString& other);
  void Assign(const CStringA& text);
  int GetLength();
  BOOL operator==(const char* text);
  BOOL operator==(const CKwSpeedyString& other);
  void Empty();
  void TrimLeft();
  void Reserve(int n);
  void UpdateLength();
  void Append(const char* bytes, int n);
  void AppendChar(char c);
  void Split(char ch, CKwSpeedyString& left, CKwSpeedyString& right);
  char* FindFromCursor(char c);
  // The next white-space-delimited word, converted from the ANSI code page; an empty string
  // at the end of the text. A word is at most 1,023 bytes: of a longer run of non-white bytes
  // the first 1,023 are returned and the rest is skipped.
  CString GetNextWord();
  void Grow(int n);

 protected:
  char* m_pCursor;

 public:
  char* m_pData;

 protected:
  int m_nCapacity;
  int m_nLength;

 private:
  void Construct(int n);
  // bytes points into this object's buffer.
  bool Holds(const char* bytes) const;
  // The end of the text; a cursor left past it by a shortening is brought back to it.
  char* ClampedCursor();
};
