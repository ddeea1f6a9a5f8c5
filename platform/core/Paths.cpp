#include "core/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/Utf.h"

namespace platform {
namespace {

bool NameExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name matches name without regard to case, or "" for none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return "";
  const std::u16string wanted = Utf8ToUtf16(name);
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (EqualNoCase(Utf8ToUtf16(candidate), wanted)) matches.push_back(candidate);
  }
  closedir(dir);
  if (matches.empty()) return "";
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

char16_t FoldCase(char16_t ch) {
  if (ch >= u'A' && ch <= u'Z') return ch + 32;
  if ((ch >= 0xC0 && ch <= 0xDE) && ch != 0xD7) return ch + 32;
  // Latin Extended-A pairs capital and small letters as even and odd code points, apart from
  // the dotless i, the kra and the long s, and the run from U+0139 to U+0148, which pairs
  // odd and even.
  if (ch >= 0x0100 && ch <= 0x0137 && ch != 0x0130 && ch != 0x0131) return ch | 1;
  if (ch >= 0x0139 && ch <= 0x0148) return (ch & 1) ? ch + 1 : ch;
  if (ch >= 0x014A && ch <= 0x0177) return ch | 1;
  if (ch == 0x0178) return 0xFF;
  if (ch >= 0x0179 && ch <= 0x017E) return (ch & 1) ? ch + 1 : ch;
  return ch;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

std::string MapPath(const std::u16string& devicePath) {
  const std::u16string path = devicePath.substr(0, devicePath.find(u'\0'));
  const bool rooted = !path.empty() && (path[0] == u'\\' || path[0] == u'/');
  const bool folder = path.size() > 1 && (path.back() == u'\\' || path.back() == u'/');

  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(u"\\/", start);
    if (end == std::u16string::npos) end = path.size();
    if (end > start) components.push_back(Utf16ToUtf8(path.substr(start, end - start)));
    start = end + 1;
  }

  std::string mapped = rooted ? "/" : "";
  bool resolving = true;
  for (size_t i = 0; i < components.size(); ++i) {
    std::string name = components[i];
    if (resolving && !NameExists(mapped + name)) {
      const std::string found = FindNoCase(mapped.empty() ? "." : mapped, name);
      if (found.empty())
        resolving = false;
      else
        name = found;
    }
    mapped += name;
    if (i + 1 < components.size()) mapped += '/';
  }
  if (folder && !components.empty()) mapped += '/';
  return mapped;
}

std::u16string DevicePathFromHost(const std::string& hostPath) {
  std::u16string path = Utf8ToUtf16(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace platform
