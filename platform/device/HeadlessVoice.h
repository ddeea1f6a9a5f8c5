#pragma once
// The silent voice: plays nothing, and keeps the log of what it was given.
#include <memory>

#include "device/Device.h"
#include "device/VoiceLog.h"

namespace platform {

class HeadlessVoice : public AudioVoice {
 public:
  void Play(std::shared_ptr<const AudioClip> clip) override;
  void Stop() override;

  // The log up to now (kept since the last Reset); see VoiceLog.
  std::vector<VoiceLogEntry> Log() { return m_log.Entries(); }
  bool IsPlaying() { return m_log.IsPlaying(); }
  // Forgets the log and the sound playing, and keeps the log from now on (tests start afresh).
  void Reset() { m_log.Reset(); }
  VoiceLog& History() { return m_log; }

 private:
  VoiceLog m_log;
};

// The voice of every device that has none of its own; it lives as long as the process.
HeadlessVoice& DefaultVoice();

}  // namespace platform
