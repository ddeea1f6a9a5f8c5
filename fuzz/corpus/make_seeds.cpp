// Writes the seed corpora of the imaging and WAV fuzz targets: the kinds of files that phones,
// cameras, recorders, editors and broken copies leave in an activity's folder. The seeds are
// committed; run this to make them again after a change:
//   build/fuzz/fuzz/make_fuzz_seeds fuzz/corpus
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/WavWriter.h"
#include "support/jpeg/HostileJpeg.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using namespace testing_support;

void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

uint32_t Photo(int x, int y) {
  const auto channel = [](double value) { return static_cast<uint32_t>(value) & 0xFF; };
  return channel(128 + 100 * std::sin(x * 0.2)) << 16 |
         channel(128 + 100 * std::cos(y * 0.3)) << 8 | channel(2 * (x + y));
}

void WriteJpegSeeds(const std::filesystem::path& folder) {
  const std::string camera = EncodeCameraJpeg(48, 32, Photo);
  const std::string progressive = MakeProgressive(camera);
  Write(folder, "camera.jpg", camera);
  Write(folder, "full_chroma.jpg", EncodeJpeg(24, 16, Photo));
  Write(folder, "grey.jpg", EncodeJpeg(24, 16, Photo, true));
  Write(folder, "progressive.jpg", progressive);
  Write(folder, "progressive_grey.jpg", MakeProgressive(MinimalJpeg(40, 24)));
  Write(folder, "progressive_too_many_scans.jpg",
        RepeatLastScan(MakeProgressive(MinimalJpeg(16, 16, 3)), 100));
  Write(folder, "exif.jpg", WithExif(camera));
  Write(folder, "cmyk.jpg", CmykJpeg(16, 16));
  Write(folder, "truncated.jpg", camera.substr(0, camera.size() * 2 / 3));
  Write(folder, "truncated_progressive.jpg", progressive.substr(0, progressive.size() / 2));
  Write(folder, "header_only.jpg", camera.substr(0, 200));
  Write(folder, "empty.jpg", "");
  Write(folder, "png_named_jpg.jpg", PngSignature());
  Write(folder, "arithmetic.jpg", MakeArithmetic(camera));
  // Over the pixel limit: decodes at half its size.
  Write(folder, "over_the_limit.jpg", MakeArithmetic(MinimalJpeg(4104, 4096)));
  Write(folder, "huge_header.jpg", WithFrameDimensions(camera, 65500, 65500));
  Write(folder, "huge_header_no_data.jpg", MinimalJpeg(30000, 20000, 3, 0));
  Write(folder, "huge_header_progressive.jpg", WithFrameDimensions(progressive, 9000, 7000));
}

void WriteWavSeeds(const std::filesystem::path& folder) {
  struct Kind {
    const char* name;
    WavEncoding encoding;
    int rate;
    int channels;
  };
  for (const Kind& kind : {Kind{"pcm8.wav", WavEncoding::Pcm8, 8000, 1},
                           Kind{"pcm16.wav", WavEncoding::Pcm16, 22050, 1},
                           Kind{"pcm24.wav", WavEncoding::Pcm24, 44100, 1},
                           Kind{"pcm32.wav", WavEncoding::Pcm32, 22050, 1},
                           Kind{"stereo_48k.wav", WavEncoding::Pcm16, 48000, 2},
                           Kind{"extensible.wav", WavEncoding::Extensible16, 48000, 2},
                           Kind{"float.wav", WavEncoding::Float32, 16000, 1},
                           Kind{"mulaw.wav", WavEncoding::MuLaw, 8000, 1},
                           Kind{"ima_adpcm.wav", WavEncoding::ImaAdpcm, 22050, 2},
                           Kind{"ms_adpcm.wav", WavEncoding::MsAdpcm, 22050, 1}}) {
    Write(folder, kind.name, MakeWav(kind.encoding, kind.rate, kind.channels, 10));
  }
  const auto tone = [] { return WavChunks(WavEncoding::Pcm16, 8000, 1, 20); };

  auto chunks = tone();
  chunks.insert(chunks.begin() + 1, {"LIST", std::string("INFOIART\x03\0\0\0Me\0", 15), {}});
  Write(folder, "list_and_pad_byte.wav", RiffWave(chunks));

  const std::string whole = RiffWave(tone());
  Write(folder, "half_copied.wav", whole.substr(0, whole.size() / 2 + 1));
  const std::string adpcm = MakeWav(WavEncoding::ImaAdpcm, 8000, 1, 300);
  Write(folder, "half_copied_adpcm.wav", adpcm.substr(0, adpcm.size() / 2));

  chunks = tone();
  FindChunk(chunks, "data")->declaredSize = 0xC0000000u;
  Write(folder, "lying_data_size.wav", RiffWave(chunks));
  chunks = tone();
  FindChunk(chunks, "fmt ")->declaredSize = 0xFFFFFFF0u;
  Write(folder, "lying_format_size.wav", RiffWave(chunks));
  chunks = tone();
  chunks.insert(chunks.begin() + 1, {"LIST", "INFO", 0x7FFFFFFFu});
  Write(folder, "lying_list_size.wav", RiffWave(chunks));
  Write(folder, "lying_riff_size.wav", RiffWave(tone(), 0xFFFFFFFFu));

  chunks = tone();
  FindChunk(chunks, "data")->payload.clear();
  Write(folder, "empty_data.wav", RiffWave(chunks));
  FindChunk(chunks, "data")->payload = "x";
  Write(folder, "one_byte_data.wav", RiffWave(chunks));
  Write(folder, "empty.wav", "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <the corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  WriteJpegSeeds(corpus / "imaging_jpeg");
  WriteWavSeeds(corpus / "wav_loader");
  return 0;
}
