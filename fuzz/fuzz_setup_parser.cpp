// Feeds arbitrary bytes to the setup-file reader as the contents of setup.txt, read through
// the same file path the program uses, and checks that the lists it builds are well formed.
#include <cstdint>

#include "FuzzFile.h"
#include "KwSetupFileParser.h"
#include "core/Trace.h"

namespace {

using fuzzing::Check;

const fuzzing::FuzzFile* s_file = nullptr;
CString s_devicePath;

void CheckList(const CArray<CString, const CString&>& list) {
  for (INT_PTR i = 0; i < list.GetSize(); i++) {
    const CString& word = list.GetAt(i);
    Check(word.GetLength() > 0 && word.GetLength() <= 1023);
    Check(word.GetAt(0) != u'#');
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every word outside a section is traced: the records go nowhere, for speed.
  platform::SetTraceSink([](const platform::TraceRecord&) {});
  static const fuzzing::FuzzFile file("setup.txt");
  s_file = &file;
  s_devicePath = CString(file.DevicePath().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_file->Write(data, size);

  bool ok = false;
  CKwSetupFileParser parser(s_devicePath, &ok);
  Check(ok);
  Check(parser.m_nLineCount >= 1);
  CheckList(parser.m_aUserChoices);
  CheckList(parser.m_aGris);
  CheckList(parser.m_aHuff);
  return 0;
}
