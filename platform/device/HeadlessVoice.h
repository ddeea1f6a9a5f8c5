#pragma once
// The silent voice: plays nothing, and keeps a log of the sounds it was given with the clock
// times they started, were cut and finished.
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

class HeadlessVoice : public AudioVoice {
 public:
  void Play(std::shared_ptr<const AudioClip> clip) override;
  void Stop() override;

  // The log up to now; a sound whose end time has passed without a cut counts as finished
  // at that end time.
  std::vector<VoiceLogEntry> Log();
  bool IsPlaying();
  // Forgets the log and the sound playing (tests start afresh).
  void Reset();

 private:
  void SettleLocked(Millis now);
  void CutLocked(Millis now);

  std::mutex m_mutex;
  std::shared_ptr<const AudioClip> m_clip;
  Millis m_end = 0;
  std::vector<VoiceLogEntry> m_log;
};

// The voice of every device that has none of its own.
HeadlessVoice& DefaultVoice();

}  // namespace platform
