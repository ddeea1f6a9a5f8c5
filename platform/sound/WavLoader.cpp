#include "sound/WavLoader.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Paths.h"
#include "core/RegularFile.h"
#include "sound/SoundLimits.h"

namespace platform {
namespace {

constexpr uint16_t kMsAdpcm = 2;
constexpr uint16_t kImaAdpcm = 0x11;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr Sint64 kRiffHeaderBytes = 12;  // "RIFF", its size, "WAVE"
constexpr Sint64 kChunkHeaderBytes = 8;  // the chunk's id and size
constexpr uint32_t kMinFormatBytes = 16;
// Offsets in the format chunk.
constexpr size_t kFormatTag = 0;
constexpr size_t kFormatChannels = 2;
constexpr size_t kFormatRate = 4;
constexpr size_t kFormatBlockBytes = 12;
constexpr size_t kAdpcmFramesPerBlock = 18;  // after the size of the extension
constexpr size_t kSubFormatTag = 24;         // the first two bytes of the sub-format's GUID

uint32_t Little(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

void PutLittle32(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutChunkHeader(std::vector<uint8_t>& out, const char* id, uint64_t size) {
  out.insert(out.end(), id, id + 4);
  PutLittle32(out, size);
}

// An open .wav file: its descriptor and its length.
struct WavFile {
  int descriptor;
  Sint64 bytes;
};

bool ReadAt(const WavFile& file, Sint64 offset, void* into, size_t bytes) {
  return offset >= 0 && ReadFileAt(file.descriptor, static_cast<uint64_t>(offset), into, bytes);
}

// Where the parts of a file lie, each within the bytes the file really holds.
struct WavParts {
  std::vector<uint8_t> format;  // the format chunk
  Sint64 dataOffset = 0;
  Sint64 dataBytes = 0;  // of the data chunk, as far as the file holds it
};

// Steps through the chunks up to the data chunk. The RIFF size is not needed (recordings that
// were cut off leave it wrong); each chunk's size is held against the end of the file.
bool FindParts(const WavFile& file, WavParts* parts) {
  const Sint64 fileBytes = file.bytes;
  uint8_t riff[kRiffHeaderBytes];
  if (fileBytes < kRiffHeaderBytes || !ReadAt(file, 0, riff, sizeof(riff)) ||
      std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFormat = false;
  Sint64 offset = kRiffHeaderBytes;
  for (int chunk = 0; chunk < kMaxWavChunks && offset + kChunkHeaderBytes <= fileBytes; ++chunk) {
    uint8_t header[kChunkHeaderBytes];
    if (!ReadAt(file, offset, header, sizeof(header))) return false;
    const Sint64 body = offset + kChunkHeaderBytes;
    const Sint64 declared = Little(header + 4, 4);
    const Sint64 held = std::min(declared, fileBytes - body);
    if (std::memcmp(header, "data", 4) == 0) {
      parts->dataOffset = body;
      parts->dataBytes = held;
      return haveFormat;
    }
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (declared < kMinFormatBytes || declared > kMaxWavFormatBytes || held < declared) {
        return false;
      }
      parts->format.resize(static_cast<size_t>(declared));
      if (!ReadAt(file, body, parts->format.data(), parts->format.size())) return false;
      haveFormat = true;
    }
    offset = body + declared + (declared & 1);
  }
  return false;
}

// The sound's frames as far as the bounds let them play.
uint64_t MaxFrames(uint32_t rate, uint32_t channels) {
  return std::min<uint64_t>(uint64_t{rate} * kMaxSoundMilliseconds / 1000,
                            kMaxSoundSamples / channels);
}

// How many bytes of the data to decode: whole blocks, as many as the file holds and the
// bounds let play. False when the format chunk names no channels, rate or block size (the
// decoder checks the rest of it).
bool BytesToDecode(const std::vector<uint8_t>& format, Sint64 held, Sint64* bytes) {
  const uint8_t* f = format.data();
  uint32_t tag = Little(f + kFormatTag, 2);
  if (tag == kExtensible && format.size() >= kSubFormatTag + 2) tag = Little(f + kSubFormatTag, 2);
  const uint32_t channels = Little(f + kFormatChannels, 2);
  const uint32_t rate = Little(f + kFormatRate, 4);
  const uint32_t blockBytes = Little(f + kFormatBlockBytes, 2);
  uint32_t framesPerBlock = 1;
  if (tag == kMsAdpcm || tag == kImaAdpcm) {
    if (format.size() < kAdpcmFramesPerBlock + 2) return false;
    framesPerBlock = Little(f + kAdpcmFramesPerBlock, 2);
  }
  if (channels == 0 || rate == 0 || blockBytes == 0 || framesPerBlock == 0) return false;
  const uint64_t blocks =
      std::min<uint64_t>({static_cast<uint64_t>(held) / blockBytes,
                          (MaxFrames(rate, channels) + framesPerBlock - 1) / framesPerBlock,
                          kMaxWavDataBytes / blockBytes});
  *bytes = static_cast<Sint64>(blocks * blockBytes);
  return true;
}

// The file's format chunk and the bytes of its data to decode, as a well-formed file in
// memory; empty when the file is none.
std::vector<uint8_t> ReadWellFormed(const std::u16string& devicePath) {
  std::vector<uint8_t> wav;
  struct stat status {};
  const int descriptor = OpenRegularFile(MapPath(devicePath), &status);
  if (descriptor < 0) return wav;
  const WavFile file{descriptor, static_cast<Sint64>(status.st_size)};
  WavParts parts;
  Sint64 dataBytes = 0;
  if (FindParts(file, &parts) && BytesToDecode(parts.format, parts.dataBytes, &dataBytes)) {
    const size_t formatBytes = parts.format.size() + parts.format.size() % 2;
    const size_t headerBytes = kRiffHeaderBytes + 2 * kChunkHeaderBytes + formatBytes;
    wav.reserve(headerBytes + static_cast<size_t>(dataBytes));
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    PutLittle32(wav, headerBytes - 8 + static_cast<uint64_t>(dataBytes));
    wav.insert(wav.end(), {'W', 'A', 'V', 'E'});
    PutChunkHeader(wav, "fmt ", parts.format.size());
    wav.insert(wav.end(), parts.format.begin(), parts.format.end());
    wav.resize(wav.size() + parts.format.size() % 2);
    PutChunkHeader(wav, "data", static_cast<uint64_t>(dataBytes));
    wav.resize(headerBytes + static_cast<size_t>(dataBytes));
    if (!ReadAt(file, parts.dataOffset, wav.data() + headerBytes, static_cast<size_t>(dataBytes))) {
      wav.clear();
    }
  }
  close(descriptor);
  return wav;
}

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
  const std::vector<uint8_t> wav = ReadWellFormed(devicePath);
  if (wav.empty()) return nullptr;
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &format,
                     &data, &length) == nullptr) {
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = devicePath;
  clip->sampleRate = format.freq;
  clip->channels = format.channels;
  const bool ok =
      format.freq > 0 && format.channels > 0 && ToSigned16(format, data, length, clip.get());
  SDL_FreeWAV(data);
  if (!ok) return nullptr;
  // ADPCM decodes in whole blocks: the last one may reach past the bound.
  const uint64_t frames = MaxFrames(static_cast<uint32_t>(format.freq), format.channels);
  clip->samples.resize(std::min<uint64_t>(clip->samples.size(), frames * format.channels));
  return clip;
}

}  // namespace platform
