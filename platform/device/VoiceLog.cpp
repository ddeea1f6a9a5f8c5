#include "device/VoiceLog.h"

#include <cinttypes>

#include "core/Utf.h"

namespace platform {
namespace {

const char* EventWord(VoiceLogEntry::Event event) {
  switch (event) {
    case VoiceLogEntry::Event::Started:
      return "started";
    case VoiceLogEntry::Event::Cut:
      return "cut";
    case VoiceLogEntry::Event::Finished:
      return "finished";
  }
  return "";
}

}  // namespace

Millis AudioClip::Duration() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  const uint64_t frames = samples.size() / static_cast<size_t>(channels);
  const uint64_t rate = static_cast<uint64_t>(sampleRate);
  return (frames * 1000 + rate - 1) / rate;
}

VoiceLog::~VoiceLog() { WriteTo(""); }

void VoiceLog::Started(const AudioClip& clip) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const Millis now = Now();
  CutLocked(now);
  AddLocked(VoiceLogEntry::Event::Started, clip.name, now);
  m_playing = true;
  m_name = clip.name;
  m_end = now + clip.Duration();
  SettleLocked(now);
}

void VoiceLog::Stopped() {
  std::lock_guard<std::mutex> lock(m_mutex);
  CutLocked(Now());
}

bool VoiceLog::IsPlaying() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SettleLocked(Now());
  return m_playing;
}

std::vector<VoiceLogEntry> VoiceLog::Entries() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SettleLocked(Now());
  return m_entries;
}

void VoiceLog::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_playing = false;
  m_end = 0;
  m_entries.clear();
  m_keep = true;
}

bool VoiceLog::WriteTo(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_file) {
    SettleLocked(Now());
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (path.empty()) return true;
  m_file = std::fopen(path.c_str(), "a");
  return m_file != nullptr;
}

void VoiceLog::Flush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SettleLocked(Now());
  if (m_file) std::fflush(m_file);
}

void VoiceLog::AddLocked(VoiceLogEntry::Event event, const std::u16string& name, Millis time) {
  if (m_keep) m_entries.push_back({event, name, time});
  if (m_file) {
    std::fprintf(m_file, "%" PRIu64 " %s %s\n", time, EventWord(event), Utf16ToUtf8(name).c_str());
    std::fflush(m_file);
  }
}

void VoiceLog::SettleLocked(Millis now) {
  if (m_playing && now >= m_end) {
    AddLocked(VoiceLogEntry::Event::Finished, m_name, m_end);
    m_playing = false;
  }
}

void VoiceLog::CutLocked(Millis now) {
  SettleLocked(now);
  if (m_playing) {
    AddLocked(VoiceLogEntry::Event::Cut, m_name, now);
    m_playing = false;
  }
}

bool OpenSoundLog(VoiceLog& log, const std::string& path) {
  if (log.WriteTo(path)) return true;
  std::fprintf(stderr, "VANDREL_SOUND_LOG: cannot write %s; the sounds go unlogged\n", path.c_str());
  return false;
}

}  // namespace platform
