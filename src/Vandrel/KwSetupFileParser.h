#pragma once
// Reads setup.txt once into three word lists: the user names (#USERCHOICES) and the words of
// the #GRIS and #HUFF sections.
#include <afx.h>
#include <afxtempl.h>

#include "KwSpeedyString.h"

class CKwSetupFileParser {
 public:
  // Reads and parses the file at path. *pOk becomes false when the file cannot be opened or
  // read (the lists then stay empty), true once the whole text has been parsed.
  CKwSetupFileParser(CString path, bool* pOk);
  ~CKwSetupFileParser();
  CKwSetupFileParser(const CKwSetupFileParser&) = delete;
  CKwSetupFileParser& operator=(const CKwSetupFileParser&) = delete;

  CArray<CString, const CString&> m_aUserChoices;
  CArray<CString, const CString&> m_aGris;
  CArray<CString, const CString&> m_aHuff;
  CKwSpeedyString m_Text;
  // Carriage-return bytes in the text, at least 1; 0 while no text was read.
  int m_nLineCount;

 private:
  // The list a key opens, or NULL when word is no key.
  CArray<CString, const CString&>* SectionOf(const CString& word);
};
