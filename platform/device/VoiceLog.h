#pragma once
// What a voice played and when, on the layer's clock: each sound's start, its cut (by the next
// sound or a stop) and its finish (its length after its start, when nothing cut it). Kept in
// memory only when asked for (tests) and written to a file only when asked for
// (VANDREL_SOUND_LOG), so that a voice that plays for weeks keeps nothing. Thread-safe.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/Device.h"

namespace platform {

struct VoiceLogEntry {
  enum class Event { Started, Cut, Finished };
  Event event = Event::Started;
  std::u16string name;  // the clip's name
  Millis time = 0;      // on the layer's clock
};

class VoiceLog {
 public:
  VoiceLog() = default;
  ~VoiceLog();
  VoiceLog(const VoiceLog&) = delete;
  VoiceLog& operator=(const VoiceLog&) = delete;

  // The clip starts now, cutting the sound that plays.
  void Started(const AudioClip& clip);
  // The sound that plays, if any, is cut now.
  void Stopped();
  bool IsPlaying();

  // The entries kept up to now, a sound whose end has come counted as finished at its end.
  std::vector<VoiceLogEntry> Entries();
  // Forgets the entries and the sound playing, and keeps entries from now on.
  void Reset();
  // Writes every entry from now on as a line "<time> started|cut|finished <name>" to the end of
  // path (so that two processes on one file keep each other's lines); an empty path stops it.
  // False when the file cannot be written.
  bool WriteTo(const std::string& path);
  // Writes the finish of a sound whose end has come, and flushes the file.
  void Flush();

 private:
  void AddLocked(VoiceLogEntry::Event event, const std::u16string& name, Millis time);
  void SettleLocked(Millis now);
  void CutLocked(Millis now);

  std::mutex m_mutex;
  bool m_playing = false;
  std::u16string m_name;
  Millis m_end = 0;
  bool m_keep = false;
  std::vector<VoiceLogEntry> m_entries;
  std::FILE* m_file = nullptr;
};

// log.WriteTo(path), telling standard error when the file cannot be made.
bool OpenSoundLog(VoiceLog& log, const std::string& path);

}  // namespace platform
