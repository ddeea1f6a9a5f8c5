#include "support/WavWriter.h"

#include <cmath>
#include <cstdint>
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

constexpr int kImaSamplesPerBlock = 505;  // in a 256-byte block of one channel

}  // namespace

std::string MakeWav(WavEncoding encoding, int sampleRate, int channels, int milliseconds) {
  const int frames = static_cast<int>(static_cast<int64_t>(sampleRate) * milliseconds / 1000);
  uint16_t formatTag = 1;
  uint16_t bits = 16;
  std::string data;
  std::string extra;
  uint16_t blockAlign = 0;
  switch (encoding) {
    case WavEncoding::Pcm8:
      bits = 8;
      for (int i = 0; i < frames * channels; ++i) {
        data.push_back(static_cast<char>(128 + std::lround(40 * std::sin(i * 0.1))));
      }
      break;
    case WavEncoding::Pcm16:
      for (int i = 0; i < frames * channels; ++i) {
        Put16(data,
              static_cast<uint16_t>(static_cast<int16_t>(std::lround(8000 * std::sin(i * 0.1)))));
      }
      break;
    case WavEncoding::Float32:
      formatTag = 3;
      bits = 32;
      for (int i = 0; i < frames * channels; ++i) {
        const float sample = static_cast<float>(0.25 * std::sin(i * 0.1));
        uint32_t word;
        std::memcpy(&word, &sample, 4);
        Put32(data, word);
      }
      break;
    case WavEncoding::ImaAdpcm: {
      formatTag = 0x11;
      bits = 4;
      blockAlign = static_cast<uint16_t>(256 * channels);
      const int blocks = (frames + kImaSamplesPerBlock - 1) / kImaSamplesPerBlock;
      // Each block: a header of predictor 0 and step index 0 for each channel, then zero
      // nibbles, which decode to silence.
      for (int b = 0; b < blocks; ++b) {
        std::string block(blockAlign, '\0');
        data += block;
      }
      Put16(extra, kImaSamplesPerBlock);
      break;
    }
  }
  if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * bits / 8);
  const uint32_t byteRate =
      encoding == WavEncoding::ImaAdpcm
          ? static_cast<uint32_t>(sampleRate) * blockAlign / kImaSamplesPerBlock
          : static_cast<uint32_t>(sampleRate) * blockAlign;

  std::string format;
  Put16(format, formatTag);
  Put16(format, static_cast<uint16_t>(channels));
  Put32(format, static_cast<uint32_t>(sampleRate));
  Put32(format, byteRate);
  Put16(format, blockAlign);
  Put16(format, bits);
  if (!extra.empty() || formatTag != 1) {
    Put16(format, static_cast<uint16_t>(extra.size()));
    format += extra;
  }

  std::string file = "RIFF";
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, static_cast<uint32_t>(format.size()));
  body += format;
  if (formatTag != 1) {
    // Compressed and float data carry their length in frames.
    body += "fact";
    Put32(body, 4);
    const uint32_t stored =
        encoding == WavEncoding::ImaAdpcm
            ? static_cast<uint32_t>(data.size() / blockAlign * kImaSamplesPerBlock)
            : static_cast<uint32_t>(frames);
    Put32(body, stored);
  }
  body += "data";
  Put32(body, static_cast<uint32_t>(data.size()));
  body += data;
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

}  // namespace testing_support
