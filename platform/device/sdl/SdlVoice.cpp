#include "device/sdl/SdlVoice.h"

#include <algorithm>
#include <cstring>

#include "core/Trace.h"
#include "core/Utf.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
// A sound started while silent tries the audio device again at most this often.
constexpr Millis kRetryInterval = 5000;

void TraceAudio(const char16_t* what) {
  TraceFormat(__FILE__, __LINE__, u"Audio: %s (%s)\n", what, Utf8ToUtf16(SDL_GetError()).c_str());
}

}  // namespace

std::vector<uint8_t> ConvertClip(const AudioClip& clip, const SDL_AudioSpec& to) {
  std::vector<uint8_t> converted;
  if (clip.samples.empty() || clip.sampleRate <= 0 || clip.channels <= 0) return converted;
  // In one go over the whole clip: a stream would keep back its resampler's last samples.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                        to.format, to.channels, to.freq) < 0)
    return converted;
  const size_t bytes = clip.samples.size() * sizeof(int16_t);
  converted.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(converted.data(), clip.samples.data(), bytes);
  cvt.buf = converted.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
  converted.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  return converted;
}

SdlVoice::SdlVoice() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!m_audio) {
    TraceAudio(u"no audio; sounds are silent");
    m_silenceTraced = true;
    return;
  }
  OpenLocked();
}

SdlVoice::~SdlVoice() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ending = true;
    Notify(m_closeQueue);
  }
  m_closer.Join();
  std::lock_guard<std::mutex> lock(m_mutex);
  CloseLocked();
  if (m_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlVoice::Play(std::shared_ptr<const AudioClip> clip) {
  if (!clip) {
    Stop();
    return;
  }
  m_log.Started(*clip);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_device && m_audio && (m_closedIdle || Now() - m_lastTry >= kRetryInterval)) OpenLocked();
  if (!m_device) return;
  if (m_convertedClip.lock() != clip) {
    m_converted = ConvertClip(*clip, m_spec);
    m_convertedClip = clip;
  }
  SDL_ClearQueuedAudio(m_device);
  if (!m_converted.empty())
    SDL_QueueAudio(m_device, m_converted.data(), static_cast<Uint32>(m_converted.size()));
  CloseAfterLocked(clip->Duration());
}

void SdlVoice::Stop() {
  m_log.Stopped();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_device) SDL_ClearQueuedAudio(m_device);
}

void SdlVoice::OnAudioDeviceEvent(const SDL_AudioDeviceEvent& event) {
  if (event.iscapture) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (event.type == SDL_AUDIODEVICEREMOVED && event.which == m_device) {
    CloseLocked();
    TraceFormat(__FILE__, __LINE__, u"Audio: the audio device went away; silent until one comes\n");
    m_silenceTraced = true;
  } else if (event.type == SDL_AUDIODEVICEADDED && !m_device && !m_closedIdle && m_audio) {
    OpenLocked();
  }
}

SDL_AudioDeviceID SdlVoice::AudioDevice() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_device;
}

uint32_t SdlVoice::QueuedBytes() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_device ? SDL_GetQueuedAudioSize(m_device) : 0;
}

bool SdlVoice::OpenLocked() {
  m_lastTry = Now();
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!m_device) {
    if (!m_silenceTraced) TraceAudio(u"no audio device; sounds are silent");
    m_silenceTraced = true;
    return false;
  }
  m_silenceTraced = false;
  m_closedIdle = false;
  m_convertedClip.reset();
  m_converted.clear();
  SDL_PauseAudioDevice(m_device, 0);
  CloseAfterLocked(0);
  return true;
}

void SdlVoice::CloseLocked() {
  if (!m_device) return;
  SDL_CloseAudioDevice(m_device);
  m_device = 0;
  m_closeAt = kForever;
  Notify(m_closeQueue);
}

void SdlVoice::CloseAfterLocked(Millis playMs) {
  m_closeAt = Now() + playMs + kIdleCloseMs;
  Notify(m_closeQueue);
}

void SdlVoice::CloseWhenIdle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_ending) {
    const Millis due = m_closeAt;
    WaitUntil(lock, m_closeQueue, due, [&] { return m_ending || m_closeAt != due; });
    if (m_ending || m_closeAt != due || Now() < due || !m_device) continue;
    CloseLocked();
    m_closedIdle = true;
  }
}

}  // namespace platform

