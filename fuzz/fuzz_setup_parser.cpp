// Feeds arbitrary bytes to the setup-file reader as the contents of setup.txt, read through
// the same file path the program uses, and checks that the lists it builds are well formed.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "KwSetupFileParser.h"
#include "core/Paths.h"
#include "core/Trace.h"

namespace {

std::string s_folder;
std::string s_hostPath;
CString s_devicePath;

void RemoveFolder() {
  std::remove(s_hostPath.c_str());
  std::remove(s_folder.c_str());
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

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
  char folder[] = "/tmp/fuzz_setup_parser-XXXXXX";
  if (!mkdtemp(folder)) abort();
  s_folder = folder;
  s_hostPath = s_folder + "/setup.txt";
  atexit(RemoveFolder);
  s_devicePath = CString(platform::DevicePathFromHost(s_hostPath).c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(s_hostPath.c_str(), "wb");
  if (!file) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);

  bool ok = false;
  CKwSetupFileParser parser(s_devicePath, &ok);
  Check(ok);
  Check(parser.m_nLineCount >= 1);
  CheckList(parser.m_aUserChoices);
  CheckList(parser.m_aGris);
  CheckList(parser.m_aHuff);
  return 0;
}
