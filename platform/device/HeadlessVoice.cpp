#include "device/HeadlessVoice.h"

namespace platform {

AudioVoice& Device::Voice() { return DefaultVoice(); }

HeadlessVoice& DefaultVoice() {
  // Never destroyed: a device closed while the process exits still reaches it.
  static HeadlessVoice* const s_voice = new HeadlessVoice;
  return *s_voice;
}

void HeadlessVoice::Play(std::shared_ptr<const AudioClip> clip) {
  if (clip)
    m_log.Started(*clip);
  else
    m_log.Stopped();
}

void HeadlessVoice::Stop() { m_log.Stopped(); }

}  // namespace platform
