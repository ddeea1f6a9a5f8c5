#include "core/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/Utf.h"

namespace platform {
namespace {

// Folders whose names are kept for lookups without regard to case: the few a list reads from
// (the application's folder, UserData and a user's folder) and some to spare.
constexpr size_t kKeptFolderCount = 8;
// A folder of more names than this is read again at each lookup rather than kept.
constexpr size_t kMaxKeptNamesPerFolder = 100000;
// See Settled.
constexpr time_t kUnsettledSeconds = 3;

bool NameExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The names of one folder as read last, by their folded form; each folded form gives the
// first of its names in name order.
struct FolderNames {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  std::unordered_map<std::u16string, std::string> byFolded;
  uint64_t lastUse = 0;
};

struct KeptFolders {
  std::mutex mutex;
  std::unordered_map<std::string, FolderNames> folders;
  uint64_t uses = 0;
  std::atomic<uint64_t> reads{0};
};

KeptFolders& Kept() {
  static KeptFolders kept;
  return kept;
}

std::u16string Folded(std::u16string name) {
  for (char16_t& ch : name) ch = FoldCase(ch);
  return name;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Unchanged(const FolderNames& names, const struct stat& info) {
  return names.device == info.st_dev && names.inode == info.st_ino &&
         SameTime(names.modified, info.st_mtim) && SameTime(names.changed, info.st_ctim);
}

// Names added or taken away change a folder's modification time. A folder modified less
// than kUnsettledSeconds before it was read may change again within the same tick of its
// file system's clock (two seconds on FAT), leaving that time as it was: its names are read
// again each time until it has settled.
bool Settled(const struct stat& info, const timespec& readAt) {
  return info.st_mtim.tv_sec + kUnsettledSeconds < readAt.tv_sec;
}

// Reads the names of the folder; false when it cannot be read.
bool ReadNames(const std::string& folder, FolderNames* names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  Kept().reads.fetch_add(1, std::memory_order_relaxed);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    auto [place, added] = names->byFolded.emplace(Folded(Utf8ToUtf16(name)), name);
    if (!added && name < place->second) place->second = name;
  }
  closedir(dir);
  return true;
}

std::string Match(const FolderNames& names, const std::u16string& folded) {
  const auto match = names.byFolded.find(folded);
  return match == names.byFolded.end() ? "" : match->second;
}

// The entry of folder whose name matches name without regard to case, or "" for none. A
// folder's names are read once and kept while the folder stays unchanged, so that looking up
// the optional files of many pictures reads the folder once.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  const std::u16string wanted = Folded(Utf8ToUtf16(name));
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
  KeptFolders& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  auto found = kept.folders.find(folder);
  if (found == kept.folders.end() || !Unchanged(found->second, info)) {
    FolderNames names;
    names.device = info.st_dev;
    names.inode = info.st_ino;
    names.modified = info.st_mtim;
    names.changed = info.st_ctim;
    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    if (!ReadNames(folder, &names)) return "";
    const std::string answer = Match(names, wanted);
    if (found != kept.folders.end()) kept.folders.erase(found);
    if (Settled(info, readAt) && names.byFolded.size() <= kMaxKeptNamesPerFolder) {
      if (kept.folders.size() >= kKeptFolderCount) {
        auto oldest = kept.folders.begin();
        for (auto it = kept.folders.begin(); it != kept.folders.end(); ++it)
          if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        kept.folders.erase(oldest);
      }
      names.lastUse = ++kept.uses;
      kept.folders.emplace(folder, std::move(names));
    }
    return answer;
  }
  found->second.lastUse = ++kept.uses;
  return Match(found->second, wanted);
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

uint64_t CaseLookupFolderReads() { return Kept().reads.load(std::memory_order_relaxed); }

std::u16string DevicePathFromHost(const std::string& hostPath) {
  std::u16string path = Utf8ToUtf16(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace platform
