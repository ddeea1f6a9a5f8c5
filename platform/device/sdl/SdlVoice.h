#pragma once
// The voice on one SDL audio device. A clip is converted to the audio device's format once, as
// a whole, when it starts, and queued; a new sound cuts the one that plays. With no audio
// device the voice is silent (one trace line says so); it opens one when SDL reports an audio
// device added, or when a sound starts and the last try was a while ago. A device that goes away
// (a display's audio when it sleeps, a USB speaker) is closed and, the same way, reopened. Play
// and Stop may be called from any thread; the device events come from the window thread.
//
// The audio device is open only while a sound plays and for kIdleCloseMs after it, then closed
// by a thread of the voice's own: an open SDL audio device, even a paused one, runs a thread that
// wakes for every buffer and feeds the sound card silence, and an idle program keeps still. The
// next sound opens it again at once.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "core/RegisteredThread.h"
#include "device/Device.h"
#include "device/VoiceLog.h"

namespace platform {

// How long the audio device stays open after the last sound has ended (or after it opened with
// nothing to play), so that sounds in a row (a click, then a step's sound) find it open.
constexpr Millis kIdleCloseMs = 5000;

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

  // The open audio device; 0 while the voice is silent or idle.
  SDL_AudioDeviceID AudioDevice();
  // The bytes queued for the audio device and not yet played.
  uint32_t QueuedBytes();
  VoiceLog& History() { return m_log; }

 private:
  // Under m_mutex. The first failure after a success traces that the voice is silent.
  bool OpenLocked();
  void CloseLocked();
  // Under m_mutex: the audio device closes kIdleCloseMs after the sound that plays now, which
  // lasts playMs.
  void CloseAfterLocked(Millis playMs);
  // The closing thread: closes the audio device when its time has come.
  void CloseWhenIdle();

  VoiceLog m_log;
  std::mutex m_mutex;
  bool m_audio = false;  // SDL's audio started
  SDL_AudioDeviceID m_device = 0;
  SDL_AudioSpec m_spec{};
  bool m_silenceTraced = false;
  Millis m_lastTry = 0;
  // When the open audio device closes (kForever: not while none is open); whether it closed
  // for that, so that the next sound opens it at once.
  Millis m_closeAt = kForever;
  bool m_closedIdle = false;
  bool m_ending = false;  // the destructor stops the closing thread
  WaitQueue m_closeQueue;
  // The last clip converted, so that a clip played again is not converted again.
  std::weak_ptr<const AudioClip> m_convertedClip;
  std::vector<uint8_t> m_converted;
  // Last, so that it starts once the state above is made and stops before it goes.
  RegisteredThread m_closer{[this] { CloseWhenIdle(); }};
};

}  // namespace platform
