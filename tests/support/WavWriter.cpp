#include "support/WavWriter.h"

#include <cmath>
#include <cstring>

namespace testing_support {
namespace {

void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// Little-endian, the low `bytes` bytes of value.
void PutSigned(std::string& out, int64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

double Tone(int i) { return std::sin(i * 0.1); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kMsAdpcm = 2;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kMuLaw = 7;
constexpr uint16_t kImaAdpcm = 0x11;
constexpr uint16_t kExtensible = 0xFFFE;

constexpr int kAdpcmChannelBytes = 256;  // of each block, for each channel
constexpr int kImaFramesPerBlock = 505;  // (256 - 4) * 2 + 1
constexpr int kMsFramesPerBlock = 500;   // (256 - 7) * 2 + 2
// The seven predictor coefficient pairs every MS ADPCM file carries.
constexpr int16_t kMsCoefficients[7][2] = {{256, 0},   {512, -256}, {0, 0},      {192, 64},
                                           {240, 0},   {460, -208}, {392, -232}};
// KSDATAFORMAT_SUBTYPE_PCM, as it is stored.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Layout {
  uint16_t tag = kPcm;
  uint16_t bits = 16;
  uint16_t blockAlign = 0;
  int framesPerBlock = 1;
  std::string extra;  // after cbSize
};

Layout LayoutOf(WavEncoding encoding, int channels) {
  Layout layout;
  switch (encoding) {
    case WavEncoding::Pcm8:
    case WavEncoding::Pcm16:
    case WavEncoding::Pcm24:
    case WavEncoding::Pcm32: {
      static const uint16_t kBits[] = {8, 16, 24, 32};
      layout.bits = kBits[static_cast<int>(encoding) - static_cast<int>(WavEncoding::Pcm8)];
      break;
    }
    case WavEncoding::Float32:
      layout.tag = kFloat;
      layout.bits = 32;
      break;
    case WavEncoding::MuLaw:
      layout.tag = kMuLaw;
      layout.bits = 8;
      break;
    case WavEncoding::ImaAdpcm:
      layout.tag = kImaAdpcm;
      layout.bits = 4;
      layout.framesPerBlock = kImaFramesPerBlock;
      layout.blockAlign = static_cast<uint16_t>(kAdpcmChannelBytes * channels);
      Put16(layout.extra, kImaFramesPerBlock);
      break;
    case WavEncoding::MsAdpcm:
      layout.tag = kMsAdpcm;
      layout.bits = 4;
      layout.framesPerBlock = kMsFramesPerBlock;
      layout.blockAlign = static_cast<uint16_t>(kAdpcmChannelBytes * channels);
      Put16(layout.extra, kMsFramesPerBlock);
      Put16(layout.extra, 7);
      for (const auto& pair : kMsCoefficients) {
        Put16(layout.extra, static_cast<uint16_t>(pair[0]));
        Put16(layout.extra, static_cast<uint16_t>(pair[1]));
      }
      break;
    case WavEncoding::Extensible16:
      layout.tag = kExtensible;
      Put16(layout.extra, 16);                          // valid bits
      Put32(layout.extra, channels == 2 ? 0x3 : 0x4);  // front left and right, or centre
      layout.extra.append(reinterpret_cast<const char*>(kPcmSubFormat), sizeof(kPcmSubFormat));
      break;
  }
  if (layout.blockAlign == 0) layout.blockAlign = static_cast<uint16_t>(channels * layout.bits / 8);
  return layout;
}

std::string Samples(WavEncoding encoding, int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    switch (encoding) {
      case WavEncoding::Pcm8:
        data.push_back(static_cast<char>(128 + std::lround(40 * Tone(i))));
        break;
      case WavEncoding::Pcm16:
      case WavEncoding::Extensible16:
        PutSigned(data, std::lround(8000 * Tone(i)), 2);
        break;
      case WavEncoding::Pcm24:
        PutSigned(data, std::lround(8000.0 * 256 * Tone(i)), 3);
        break;
      case WavEncoding::Pcm32:
        PutSigned(data, std::lround(8000.0 * 65536 * Tone(i)), 4);
        break;
      case WavEncoding::Float32: {
        const float sample = static_cast<float>(0.25 * Tone(i));
        uint32_t word;
        std::memcpy(&word, &sample, 4);
        Put32(data, word);
        break;
      }
      case WavEncoding::MuLaw:
        data.push_back(static_cast<char>(0xFF));  // silence
        break;
      case WavEncoding::ImaAdpcm:
      case WavEncoding::MsAdpcm:
        break;
    }
  }
  return data;
}

// Silent blocks: IMA, a header of predictor 0 and step index 0 for each channel; MS, predictor
// 0 and the smallest step (16) for each channel; then zero nibbles.
std::string SilentBlocks(WavEncoding encoding, int channels, int blocks, uint16_t blockAlign) {
  std::string block(blockAlign, '\0');
  if (encoding == WavEncoding::MsAdpcm) {
    for (int c = 0; c < channels; ++c) block[static_cast<size_t>(channels + 2 * c)] = 16;
  }
  std::string data;
  for (int b = 0; b < blocks; ++b) data += block;
  return data;
}

}  // namespace

std::vector<WavChunk> WavChunks(WavEncoding encoding, int sampleRate, int channels,
                                int milliseconds) {
  const int frames = static_cast<int>(static_cast<int64_t>(sampleRate) * milliseconds / 1000);
  const Layout layout = LayoutOf(encoding, channels);
  const bool adpcm = layout.framesPerBlock > 1;
  const int blocks = (frames + layout.framesPerBlock - 1) / layout.framesPerBlock;
  const std::string data = adpcm ? SilentBlocks(encoding, channels, blocks, layout.blockAlign)
                                 : Samples(encoding, frames * channels);

  std::string format;
  Put16(format, layout.tag);
  Put16(format, static_cast<uint16_t>(channels));
  Put32(format, static_cast<uint32_t>(sampleRate));
  Put32(format, static_cast<uint32_t>(static_cast<int64_t>(sampleRate) * layout.blockAlign /
                                      layout.framesPerBlock));
  Put16(format, layout.blockAlign);
  Put16(format, layout.bits);
  if (layout.tag != kPcm) {
    Put16(format, static_cast<uint16_t>(layout.extra.size()));
    format += layout.extra;
  }

  std::vector<WavChunk> chunks{{"fmt ", format, std::nullopt}};
  if (layout.tag != kPcm && layout.tag != kExtensible) {
    // Compressed and float data carry their length in frames.
    std::string fact;
    Put32(fact, static_cast<uint32_t>(blocks * layout.framesPerBlock));
    chunks.push_back({"fact", fact, std::nullopt});
  }
  chunks.push_back({"data", data, std::nullopt});
  return chunks;
}

std::string RiffWave(const std::vector<WavChunk>& chunks, std::optional<uint32_t> riffSize) {
  std::string body = "WAVE";
  for (const WavChunk& chunk : chunks) {
    body += chunk.id;
    Put32(body, chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.payload.size())));
    body += chunk.payload;
    if (chunk.payload.size() % 2 != 0) body.push_back('\0');
  }
  std::string file = "RIFF";
  Put32(file, riffSize.value_or(static_cast<uint32_t>(body.size())));
  return file + body;
}

std::string MakeWav(WavEncoding encoding, int sampleRate, int channels, int milliseconds) {
  return RiffWave(WavChunks(encoding, sampleRate, channels, milliseconds));
}

WavChunk* FindChunk(std::vector<WavChunk>& chunks, const std::string& id) {
  for (WavChunk& chunk : chunks) {
    if (chunk.id == id) return &chunk;
  }
  return nullptr;
}

}  // namespace testing_support
