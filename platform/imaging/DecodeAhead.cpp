#include "imaging/DecodeAhead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Cores.h"
#include "core/LargeBlocks.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "imaging/BitmapImage.h"
#include "imaging/PictureLimits.h"
#include "imaging/PictureMemory.h"

namespace platform {
namespace {

// What the program's own decode may take from the account of PictureMemory.h at the most.
constexpr uint64_t kRoomForTheProgram = 4 * kMaxPicturePixels;
// Numbers of more digits than this are no series.
constexpr size_t kMaxDigits = 9;

// A path whose file name ends in a number before its extension: B00001.jpg is number 1 of
// the series B#####.jpg.
struct Numbered {
  std::u16string prefix;  // up to the number
  uint64_t number = 0;
  size_t digits = 0;
  std::u16string extension;  // from the dot

  bool SameSeries(const Numbered& other) const {
    return prefix == other.prefix && digits == other.digits && extension == other.extension;
  }
  // The path of number n of the series; empty when n needs more digits.
  std::u16string Path(uint64_t n) const {
    std::u16string digitsOfN;
    for (uint64_t rest = n; rest > 0; rest /= 10) {
      digitsOfN.insert(digitsOfN.begin(), static_cast<char16_t>(u'0' + rest % 10));
    }
    if (digitsOfN.size() > digits) return std::u16string();
    return prefix + std::u16string(digits - digitsOfN.size(), u'0') + digitsOfN + extension;
  }
};

bool ParseNumbered(const std::u16string& path, Numbered* numbered) {
  const size_t name = path.find_last_of(u"\\/");
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || (name != std::u16string::npos && dot < name)) return false;
  size_t first = dot;
  const size_t nameStart = name == std::u16string::npos ? 0 : name + 1;
  while (first > nameStart && path[first - 1] >= u'0' && path[first - 1] <= u'9') --first;
  const size_t digits = dot - first;
  if (digits == 0 || digits > kMaxDigits) return false;
  numbered->prefix = path.substr(0, first);
  numbered->digits = digits;
  numbered->extension = path.substr(dot);
  numbered->number = 0;
  for (size_t i = first; i < dot; ++i) numbered->number = numbered->number * 10 + (path[i] - u'0');
  return true;
}

// Decoders that may run beside the GUI thread: the cores this process may use less one.
int Decoders() {
  return std::clamp(UsableCores() - 1, 0, kMaxDecodeAhead);
}

void Release(DecodedAhead* decoded) {
  if (decoded->bitmap != nullptr) decoded->bitmap->Release();
  decoded->bitmap = nullptr;
}

struct Entry {
  enum class State { kWaiting, kRunning, kDone };
  std::u16string path;
  uint64_t number = 0;
  Millis deadline = 0;
  State state = State::kWaiting;
  bool dropped = false;  // while running: its decode goes when it is done
  FileStamp stamp;
  DecodedAhead decoded;
  uint64_t bytes = 0;  // of its bitmap, counted in m_heldBytes
};

class Ahead {
 public:
  bool Ask(const std::u16string& path, DecodedAhead* decoded) {
    Numbered asked;
    const bool numbered = ParseNumbered(path, &asked);
    std::vector<DecodedAhead> dropped;
    Entry taken;
    bool found = false;
    bool seriesEnded = false;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      const Millis now = Now();
      if (!numbered || !m_inSeries || !asked.SameSeries(m_series)) {
        DropAll(&dropped);
        seriesEnded = m_inSeries;
        m_inSeries = numbered;
        m_series = asked;
        m_missingFrom = 0;
      }
      // The program asks for a number found missing: it may be there now.
      if (numbered && m_missingFrom != 0 && asked.number >= m_missingFrom) m_missingFrom = 0;
      // A decode of this very picture that runs is waited for: it is done sooner than a new
      // one.
      m_changed.wait(lock, [&] {
        const auto entry = Find(path);
        return entry == m_entries.end() || entry->state != Entry::State::kRunning;
      });
      const auto entry = Find(path);
      if (entry != m_entries.end() && entry->state == Entry::State::kDone) {
        m_heldBytes -= entry->bytes;
        m_doneBytes -= entry->bytes;
        taken = std::move(*entry);
        found = true;
        m_entries.erase(entry);
      } else if (entry != m_entries.end()) {
        m_entries.erase(entry);
      }
      // Behind the one asked for, or asked for too long ago: nobody will ask.
      for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool stale = !numbered || it->number <= asked.number || it->deadline <= now;
        it = stale ? Drop(it, &dropped) : std::next(it);
      }
      if (numbered && !m_stopping) Schedule(asked, now);
    }
    for (DecodedAhead& gone : dropped) Release(&gone);
    // A series followed by a picture of none (a list's done picture): the decoders have
    // nothing more to do, and the memory kept for the series' next picture is of no use, nor
    // what this picture frees. A series after another: the blocks of the last one's size go.
    if (seriesEnded && !numbered) Stop();
    KeepFreedMemory(numbered);
    if (seriesEnded && numbered) GiveBackKeptMemory();
    if (!found) return false;
    // The file as it is now: a picture decoded from what it was before is of no use.
    FileStamp now;
    if (!StampRegularFile(MapPath(path), &now) || now != taken.stamp) {
      Release(&taken.decoded);
      return false;
    }
    *decoded = std::move(taken.decoded);
    ++m_handedOut;
    return true;
  }

  void Stop() {
    std::vector<std::thread> workers;
    std::vector<DecodedAhead> dropped;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
      workers.swap(m_workers);
    }
    m_work.notify_all();
    for (std::thread& worker : workers) worker.join();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      DropAll(&dropped);
      m_inSeries = false;
      m_stopping = false;
    }
    for (DecodedAhead& gone : dropped) Release(&gone);
  }

  void WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] {
      return std::none_of(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
        return entry.state != Entry::State::kDone;
      });
    });
  }

  uint64_t DoneBytes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_doneBytes;
  }

  int Held() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
      return e.state == Entry::State::kDone;
    }));
  }

 private:
  std::list<Entry>::iterator Find(const std::u16string& path) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& entry) { return entry.path == path && !entry.dropped; });
  }

  // Lets go of an entry: a running one is dropped by its worker when it is done.
  std::list<Entry>::iterator Drop(std::list<Entry>::iterator entry,
                                  std::vector<DecodedAhead>* dropped) {
    if (entry->state == Entry::State::kRunning) {
      entry->dropped = true;
      return std::next(entry);
    }
    m_heldBytes -= entry->bytes;
    m_doneBytes -= entry->bytes;
    dropped->push_back(std::move(entry->decoded));
    return m_entries.erase(entry);
  }

  void DropAll(std::vector<DecodedAhead>* dropped) {
    for (auto it = m_entries.begin(); it != m_entries.end();) it = Drop(it, dropped);
  }

  // The next pictures of the series after asked, as many as there are decoders.
  void Schedule(const Numbered& asked, Millis now) {
    const int decoders = Decoders();
    if (decoders == 0) return;
    // Decoders start as there are pictures for them, up to their bound.
    int unfinished = static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const Entry& entry) { return entry.state != Entry::State::kDone; }));
    for (int i = 1; i <= decoders; ++i) {
      const std::u16string next = asked.Path(asked.number + i);
      if (next.empty() || (m_missingFrom != 0 && asked.number + i >= m_missingFrom)) break;
      if (Find(next) != m_entries.end()) continue;
      // A file that is not there ends the series here, before a decoder starts for it: a
      // picture alone of its series starts none.
      FileStamp there;
      if (!StampRegularFile(MapPath(next), &there)) {
        m_missingFrom = asked.number + i;
        break;
      }
      ++unfinished;
      if (static_cast<int>(m_workers.size()) < std::min(decoders, unfinished)) {
        m_workers.emplace_back([this] { Work(); });
      }
      Entry entry;
      entry.path = next;
      entry.number = asked.number + i;
      entry.deadline = now + kUnaskedMs;
      m_entries.push_back(std::move(entry));
      // One decoder for each new picture: waking them all for nothing would cost an ask of a
      // small picture a good part of its decode.
      m_work.notify_one();
    }
  }

  void Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
      auto waiting = m_entries.end();
      m_work.wait(lock, [&] {
        waiting = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
          return entry.state == Entry::State::kWaiting;
        });
        return m_stopping || waiting != m_entries.end();
      });
      if (m_stopping) return;
      waiting->state = Entry::State::kRunning;
      const std::u16string path = waiting->path;
      lock.unlock();
      Entry made;
      const bool ok = Decode(path, &made);
      lock.lock();
      waiting->state = Entry::State::kDone;
      if (!ok || waiting->dropped || m_stopping) {
        m_heldBytes -= made.bytes;
        DecodedAhead gone = std::move(made.decoded);
        m_entries.erase(waiting);
        lock.unlock();
        Release(&gone);
        lock.lock();
      } else {
        waiting->stamp = made.stamp;
        waiting->decoded = std::move(made.decoded);
        waiting->bytes = made.bytes;
        m_doneBytes += made.bytes;
      }
      m_changed.notify_all();
    }
  }

  // Decodes the picture at path into made, within the bounds; false when it is not there, is
  // no picture, does not fit, or changed while it was read.
  bool Decode(const std::u16string& path, Entry* made) {
    const std::string hostPath = MapPath(path);
    DecodedAhead& decoded = made->decoded;
    if (!StampRegularFile(hostPath, &made->stamp) || !ReadPictureFile(path, &decoded.bytes) ||
        !ReadJpegHeader(decoded.bytes.data.get(), decoded.bytes.size, &decoded.header)) {
      return false;
    }
    const JpegHeader& header = decoded.header;
    const uint64_t bytes = 4ull * static_cast<uint64_t>(header.decodedWidth) *
                           static_cast<uint64_t>(header.decodedHeight);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_heldBytes + bytes > kMaxDecodedAheadBytes ||
          PictureMemoryHeld() + bytes + kRoomForTheProgram > PictureMemoryLimit()) {
        return false;
      }
      m_heldBytes += bytes;
      made->bytes = bytes;
    }
    const bool ok = DecodeJpegToBgra(
        decoded.bytes.data.get(), decoded.bytes.size, header, [&](size_t* stride) -> uint8_t* {
          decoded.bitmap = BitmapImage::Create(header.decodedWidth, header.decodedHeight);
          if (decoded.bitmap == nullptr) return nullptr;
          *stride = decoded.bitmap->Stride();
          return decoded.bitmap->Pixels();
        });
    FileStamp after;
    return ok && StampRegularFile(hostPath, &after) && after == made->stamp;
  }

  std::mutex m_mutex;
  std::condition_variable m_work;     // a picture to decode, or stop
  std::condition_variable m_changed;  // a decode is done
  std::list<Entry> m_entries;         // in the order they were asked for
  std::vector<std::thread> m_workers;
  bool m_stopping = false;
  bool m_inSeries = false;
  Numbered m_series;  // of the last picture asked for
  // The lowest number of the series whose file was missing when its decode ahead would have
  // started, 0 when none: no decode ahead goes there or past it until the program asks for it.
  uint64_t m_missingFrom = 0;
  uint64_t m_heldBytes = 0;  // of the decodes ahead, done or running: their bound
  // Of the decodes ahead that are done, whose bitmaps hold their pixels from the account; a
  // running one may not hold them yet, so it is never counted as given back.
  uint64_t m_doneBytes = 0;
  std::atomic<uint64_t> m_handedOut{0};

 public:
  uint64_t HandedOut() const { return m_handedOut.load(); }
};

// Never destroyed: workers that wait for work when the process ends hold nothing.
Ahead& TheAhead() {
  static Ahead* ahead = new Ahead;
  return *ahead;
}

}  // namespace

bool AskForPicture(const std::u16string& devicePath, DecodedAhead* decoded) {
  return TheAhead().Ask(devicePath, decoded);
}

void StopDecodingAhead() { TheAhead().Stop(); }

void WaitForDecodesAhead() { TheAhead().WaitUntilIdle(); }

int PicturesDecodedAhead() { return TheAhead().Held(); }

int DecodersAhead() { return Decoders(); }

uint64_t BytesDecodedAhead() { return TheAhead().DoneBytes(); }

uint64_t PicturesHandedOut() { return TheAhead().HandedOut(); }

}  // namespace platform
