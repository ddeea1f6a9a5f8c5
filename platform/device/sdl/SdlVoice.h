#pragma once
// The voice on one SDL audio device. A clip is converted to the audio device's format once, as
// a whole, when it starts, and queued; a new sound cuts the one that plays. With no audio
// device the voice is silent (one trace line says so); it opens one when SDL reports an audio
// device added, or when a sound starts and the last try was a while ago. A device that goes away
// (a display's audio when it sleeps, a USB speaker) is closed and, the same way, reopened. Play
// and Stop may be called from any thread; the device events come from the window thread.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "device/Device.h"
#include "device/VoiceLog.h"

namespace platform {

// The clip's samples in format to (its rate, channels and sample format), as SDL queues them;
// empty when SDL cannot convert them.
std::vector<uint8_t> ConvertClip(const AudioClip& clip, const SDL_AudioSpec& to);

class SdlVoice : public AudioVoice {
 public:
  // Starts SDL's audio and opens the default audio device, or stays silent.
  SdlVoice();
  ~SdlVoice() override;
  SdlVoice(const SdlVoice&) = delete;
  SdlVoice& operator=(const SdlVoice&) = delete;

  void Play(std::shared_ptr<const AudioClip> clip) override;
  void Stop() override;

  // SDL's SDL_AUDIODEVICEADDED and SDL_AUDIODEVICEREMOVED events.
  void OnAudioDeviceEvent(const SDL_AudioDeviceEvent& event);

  // The open audio device; 0 while the voice is silent.
  SDL_AudioDeviceID AudioDevice();
  // The bytes queued for the audio device and not yet played.
  uint32_t QueuedBytes();
  VoiceLog& History() { return m_log; }

 private:
  // Under m_mutex. The first failure after a success traces that the voice is silent.
  bool OpenLocked();
  void CloseLocked();

  VoiceLog m_log;
  std::mutex m_mutex;
  bool m_audio = false;  // SDL's audio started
  SDL_AudioDeviceID m_device = 0;
  SDL_AudioSpec m_spec{};
  bool m_silenceTraced = false;
  Millis m_lastTry = 0;
  // The last clip converted, so that a clip played again is not converted again.
  std::weak_ptr<const AudioClip> m_convertedClip;
  std::vector<uint8_t> m_converted;
};

}  // namespace platform
