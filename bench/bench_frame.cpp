// One frame: clear the 480 x 640 back buffer, BltAt a 1600 x 1200 picture stretched into
// 480 x 426, present; against the same pixman operations called directly, with the same
// presentation by the device.
#include <pixman.h>

#include <memory>

#include "BenchSupport.h"
#include "KwDirectDrawGraphics.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kPictureWidth = 1600;
constexpr int kPictureHeight = 1200;
constexpr int kShownHeight = 426;

// Built once per process by the static, so every run of Frame reuses the same JPEG file.
std::u16string PictureFile() {
  static const std::u16string path =
      bench::TempFile("frame.jpg", bench::PhotoJpeg(kPictureWidth, kPictureHeight));
  return path;
}

void Frame(benchmark::State& state) {
  bench::Screen screen;
  bool ok = false;
  CKwScreenSurface display(KindPrimaryBlit, CSize(kWidth, kHeight), screen.View(), &ok);
  CKwSurface picture(CString(PictureFile().c_str()), &ok);
  if (!ok) state.SkipWithError("the picture did not load");
  CKwSurface* back = display.GetBackSurface();
  for (auto _ : state) {
    // The back surface is cleared on each pass, so each frame redraws from scratch.
    back->Clear(0x00FF9696);
    back->BltAt(&picture, 0, 0, CSize(kWidth, kShownHeight));
    display.Present();
  }
}

void PixmanFrame(benchmark::State& state) {
  bench::Screen screen;
  platform::Device& device = platform::GetDevice();
  std::unique_ptr<uint32_t[]> backPixels(new uint32_t[kWidth * kHeight]());
  std::unique_ptr<uint32_t[]> picturePixels(new uint32_t[kPictureWidth * kPictureHeight]());
  // Opaque pixels whose low 24 bits vary with the index; the product wraps modulo 2^32, so i = 1
  // gives 0xFF9E3779.
  for (int i = 0; i < kPictureWidth * kPictureHeight; ++i)
    picturePixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  pixman_image_t* back =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, backPixels.get(), 4 * kWidth);
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureWidth, kPictureHeight,
                                                     picturePixels.get(), 4 * kPictureWidth);
  // Wraps the device's own pixels with the device's pitch, so the second composite writes straight
  // into what Present shows.
  pixman_image_t* framebuffer =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                               reinterpret_cast<uint32_t*>(device.Pixels()), device.Pitch());
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  // The transform maps destination to source: 1600 / 480 ≈ 3.33 across and 1200 / 426 ≈ 2.82 down,
  // so the 480 x 426 area takes the whole picture.
  transform.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(kPictureWidth) / kWidth);
  transform.matrix[1][1] =
      pixman_double_to_fixed(static_cast<double>(kPictureHeight) / kShownHeight);
  pixman_image_set_transform(picture, &transform);
  pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Padding repeats the edge pixels, so bilinear samples at the border read no pixels from outside
  // the picture.
  pixman_image_set_repeat(picture, PIXMAN_REPEAT_PAD);
  const RECT whole{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    // The stride is given in 32-bit words, not bytes.
    pixman_fill(backPixels.get(), kWidth, 32, 0, 0, kWidth, kHeight, 0x009696FF);
    // Only the top 426 rows get the picture; the rows below keep the fill.
    pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, back, 0, 0, 0, 0, 0, 0, kWidth,
                             kShownHeight);
    pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, framebuffer, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    device.Present(whole);
  }
  pixman_image_unref(framebuffer);
  pixman_image_unref(picture);
  pixman_image_unref(back);
}

// UseRealTime adds the /real_time suffix that the ratio in main names.
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(PixmanFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"frame", "Frame/real_time", "PixmanFrame/real_time", 1.3}});
}
