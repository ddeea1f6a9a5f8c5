#include "mfc/LiveObjects.h"

#include <malloc.h>

#include <cstddef>

#include "ddraw/DirectDrawCounts.h"
#include "gdi/GdiAccounting.h"
#include "imaging/ComObject.h"
#include "mfc/LiveThreads.h"
#include "user/LiveCounts.h"

// The sanitizers bring their own heap, which glibc's statistics do not see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VANDREL_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANDREL_SANITIZER_HEAP 1
#endif
#endif

#ifdef VANDREL_SANITIZER_HEAP
// The sanitizers' runtime interface (GCC installs no header for it): the bytes handed out by
// the sanitizer's heap and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {
namespace {

// A kind's name as a name=value pair names it: "memory DCs" is "memory_dcs".
std::string PairName(const char16_t* what) {
  std::string name;
  for (; *what; ++what) {
    const char c = static_cast<char>(*what);  // the kinds' names are ASCII
    name += c == ' ' ? '_' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name;
}

}  // namespace

std::vector<LiveObjectCount> CountLiveObjects() {
  const GdiCounts gdi = GetGdiCounts();
  return {
      {u"windows", LiveWindowCount()},
      {u"pens", gdi.pens.Alive()},
      {u"brushes", gdi.brushes.Alive()},
      {u"fonts", gdi.fonts.Alive()},
      {u"memory DCs", gdi.dcs.Alive()},
      {u"DirectDraw objects", LiveDirectDrawCount()},
      {u"surfaces", LiveSurfaceCount()},
      {u"COM objects", LiveComObjectCount()},
      {u"timers", LiveTimerCount()},
      {u"hooks", LiveHookCount()},
      {u"hot keys", LiveHotKeyCount()},
      {u"threads", LiveThreadCount()},
  };
}

long long HeapBytesInUse() {
#ifdef VANDREL_SANITIZER_HEAP
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  // Small blocks from the arenas, and the large ones that are mappings of their own.
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long long>(heap.uordblks + heap.hblkhd);
#endif
}

std::string LiveCountsLine() {
  std::string line;
  for (const LiveObjectCount& count : CountLiveObjects())
    line += PairName(count.what) + '=' + std::to_string(count.alive) + ' ';
  return line + "heap=" + std::to_string(HeapBytesInUse());
}

}  // namespace platform
