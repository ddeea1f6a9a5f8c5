#include "KwSetupFileParser.h"

#include <vector>

namespace {
const UINT kMaxBytes = 10000;
}

CKwSetupFileParser::CKwSetupFileParser(CString path, bool* pOk) : m_nLineCount(0) {
  bool ok = false;
  CFile file;
  if (file.Open(path, CFile::modeRead, NULL)) {
    std::vector<char> buffer(kMaxBytes + 1);
    UINT read = 0;
    bool readable = true;
    try {
      read = file.Read(buffer.data(), kMaxBytes);
    } catch (CFileException* error) {
      // The bytes of a read that failed are lost with it: the file counts as unreadable.
      error->Delete();
      readable = false;
    }
    file.Close();
    if (readable) {
      buffer[read] = 0;
      m_Text.Assign(buffer.data());

      m_nLineCount = 0;
      for (int i = 0; i < m_Text.GetLength(); i++)
        if (m_Text.m_pData[i] == 0x0D) m_nLineCount++;
      if (m_nLineCount == 0) m_nLineCount = 1;

      for (;;) {
        CString word = m_Text.GetNextWord();
        if (word.IsEmpty()) break;
        TRACE(_T("'%s'\n"), (LPCTSTR)word);
        // A word that begins with '#' ends a section; when it is a key it opens the next one.
        while (CArray<CString, const CString&>* section = SectionOf(word)) {
          for (;;) {
            word = m_Text.GetNextWord();
            if (word.IsEmpty() || word.GetAt(0) == u'#') break;
            section->Add(word);
          }
        }
      }
      ok = true;
    }
  }
  if (pOk) *pOk = ok;
}

// m_Text goes first, then the three lists, in the reverse of their order.
CKwSetupFileParser::~CKwSetupFileParser() = default;

CArray<CString, const CString&>* CKwSetupFileParser::SectionOf(const CString& word) {
  if (word == _T("#USERCHOICES")) return &m_aUserChoices;
  if (word == _T("#GRIS")) return &m_aGris;
  if (word == _T("#HUFF")) return &m_aHuff;
  return NULL;
}
