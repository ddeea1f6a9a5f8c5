#include "device/HeadlessVoice.h"

namespace platform {

Millis AudioClip::Duration() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  const uint64_t frames = samples.size() / static_cast<size_t>(channels);
  const uint64_t rate = static_cast<uint64_t>(sampleRate);
  return (frames * 1000 + rate - 1) / rate;
}

AudioVoice& Device::Voice() { return DefaultVoice(); }

HeadlessVoice& DefaultVoice() {
  static HeadlessVoice voice;
  return voice;
}

void HeadlessVoice::Play(std::shared_ptr<const AudioClip> clip) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const Millis now = Now();
  CutLocked(now);
  if (!clip) return;
  m_log.push_back({VoiceLogEntry::Event::Started, clip->name, now});
  m_end = now + clip->Duration();
  m_clip = std::move(clip);
  SettleLocked(now);
}

void HeadlessVoice::Stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  CutLocked(Now());
}

std::vector<VoiceLogEntry> HeadlessVoice::Log() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SettleLocked(Now());
  return m_log;
}

bool HeadlessVoice::IsPlaying() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SettleLocked(Now());
  return m_clip != nullptr;
}

void HeadlessVoice::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clip.reset();
  m_end = 0;
  m_log.clear();
}

void HeadlessVoice::SettleLocked(Millis now) {
  if (m_clip && now >= m_end) {
    m_log.push_back({VoiceLogEntry::Event::Finished, m_clip->name, m_end});
    m_clip.reset();
  }
}

void HeadlessVoice::CutLocked(Millis now) {
  SettleLocked(now);
  if (m_clip) {
    m_log.push_back({VoiceLogEntry::Event::Cut, m_clip->name, now});
    m_clip.reset();
  }
}

}  // namespace platform
