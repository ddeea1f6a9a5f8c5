#include "sound/WavLoader.h"

#include <SDL.h>

#include <cstring>

#include "core/Paths.h"

namespace platform {
namespace {

// A partial frame at the end is dropped; no whole frame at all is a sound of no length.
bool ToSigned16(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, AudioClip* clip) {
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  length -= length % frameBytes;
  if (length == 0) return true;
  if (format.format == AUDIO_S16SYS) {
    clip->samples.resize(length / sizeof(int16_t));
    std::memcpy(clip->samples.data(), data, clip->samples.size() * sizeof(int16_t));
    return true;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format.format, format.channels, format.freq,
                                               AUDIO_S16SYS, format.channels, format.freq);
  if (stream == nullptr) return false;
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int available = SDL_AudioStreamAvailable(stream);
    clip->samples.resize(static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, clip->samples.data(),
                                       static_cast<int>(clip->samples.size() * sizeof(int16_t)));
    ok = got >= 0;
    if (ok) clip->samples.resize(static_cast<size_t>(got) / sizeof(int16_t));
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

}  // namespace

std::shared_ptr<const AudioClip> LoadWavFile(const std::u16string& devicePath) {
  if (devicePath.empty()) return nullptr;
  SDL_RWops* file = SDL_RWFromFile(MapPath(devicePath).c_str(), "rb");
  if (file == nullptr) return nullptr;
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(file, 1, &format, &data, &length) == nullptr) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = devicePath;
  clip->sampleRate = format.freq;
  clip->channels = format.channels;
  const bool ok =
      format.freq > 0 && format.channels > 0 && ToSigned16(format, data, length, clip.get());
  SDL_FreeWAV(data);
  if (!ok) return nullptr;
  return clip;
}

}  // namespace platform
