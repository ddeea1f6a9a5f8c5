#pragma once
// .wav files for tests and for the loader's fuzz seeds: well-formed ones of every encoding the
// loader takes, and the chunks to build broken and lying ones from.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

enum class WavEncoding {
  Pcm8,
  Pcm16,
  Pcm24,
  Pcm32,
  Float32,
  MuLaw,
  ImaAdpcm,
  MsAdpcm,
  Extensible16,  // 16-bit PCM under WAVE_FORMAT_EXTENSIBLE
};

struct WavChunk {
  std::string id;       // four letters
  std::string payload;  // written as it is, then a pad byte when its length is odd
  std::optional<uint32_t> declaredSize;  // the size its header claims, when it lies
};

// The fmt chunk, a fact chunk for compressed and float data, and the data chunk of a quiet
// tone of the given length (ADPCM: silence, in whole blocks, so its length is rounded up to
// them: 505 frames a block for IMA, 500 for MS).
std::vector<WavChunk> WavChunks(WavEncoding encoding, int sampleRate, int channels,
                                int milliseconds);

// A RIFF WAVE file of the chunks; riffSize, when given, is the size the RIFF header claims.
std::string RiffWave(const std::vector<WavChunk>& chunks,
                     std::optional<uint32_t> riffSize = std::nullopt);

// RiffWave(WavChunks(...)).
std::string MakeWav(WavEncoding encoding, int sampleRate, int channels, int milliseconds);

// The chunk of chunks with the given id (nullptr when there is none).
WavChunk* FindChunk(std::vector<WavChunk>& chunks, const std::string& id);

}  // namespace testing_support
