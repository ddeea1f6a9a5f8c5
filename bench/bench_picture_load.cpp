// Loading a picture: the picture constructor of CKwSurface on a JPEG file against a bare
// libjpeg-turbo decode of the same bytes into BGRA.
// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "BenchSupport.h"
#include "KwDirectDrawGraphics.h"

namespace {

struct Picture {
  int width;
  int height;
  std::string bytes;
  std::u16string path;
};

std::vector<Picture>& Pictures() {
  static std::vector<Picture> pictures = [] {
    std::vector<Picture> made;
    for (auto [width, height] : {std::pair{480, 360}, {1600, 1200}, {4000, 3000}}) {
      Picture picture{width, height, bench::PhotoJpeg(width, height), {}};
      picture.path = bench::TempFile(std::to_string(width) + "x" + std::to_string(height) + ".jpg",
                                     picture.bytes);
      made.push_back(std::move(picture));
    }
    return made;
  }();
  return pictures;
}

void PictureConstructor(benchmark::State& state) {
  bench::Screen screen;
  bool ok = false;
  CKwScreenSurface display(KindPrimaryBlit, CSize(480, 640), screen.View(), &ok);
  const Picture& picture = Pictures()[static_cast<size_t>(state.range(0))];
  const CString path(picture.path.c_str());
  for (auto _ : state) {
    CKwSurface loaded(path, &ok);
    if (!ok) state.SkipWithError("the picture did not load");
    benchmark::DoNotOptimize(loaded.m_pSurface);
  }
}

struct Errors {
  jpeg_error_mgr base;
  jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) {
  longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

bool Decode(const std::string& bytes, uint8_t* pixels, size_t stride, int height) {
  jpeg_decompress_struct info;
  Errors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = Fail;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height &&
         static_cast<int>(info.output_scanline) < height) {
    JSAMPROW rows[16];
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + (first + i) * stride;
    jpeg_read_scanlines(&info, rows, count);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

void BareDecode(benchmark::State& state) {
  const Picture& picture = Pictures()[static_cast<size_t>(state.range(0))];
  const size_t stride = 4 * static_cast<size_t>(picture.width);
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * picture.height]);
    if (!Decode(picture.bytes, pixels.get(), stride, picture.height)) state.SkipWithError("decode");
    benchmark::DoNotOptimize(pixels.get());
  }
}

BENCHMARK(PictureConstructor)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
BENCHMARK(BareDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"picture load 480x360", "PictureConstructor/0/real_time", "BareDecode/0/real_time", 1.15},
       {"picture load 1600x1200", "PictureConstructor/1/real_time", "BareDecode/1/real_time", 1.15},
       {"picture load 4000x3000", "PictureConstructor/2/real_time", "BareDecode/2/real_time",
        1.15}});
}
