// A step change: the tap on the done picture of a running check list of photographs of
// 1600 x 1200 (the done sound of no length, so that the synchronous play returns at once, and
// the next step's sound started), the repaint message taken, and the next step drawn and
// presented on the headless device. The steps are drawn in turn, each once a round, as a
// person goes through a list. The anchor does the drawing bare with pixman: a fill of the
// back buffer, the step picture scaled into 480 x 426 with the same filter as the blit (the
// layer's own copy), four fills for its frame, and the back buffer copied to the framebuffer
// with the same device present. Beside it, the ratio to an anchor that also scales the done
// picture into 480 x 213 and frames it on every step, as the program draws it.
#include <pixman.h>

#include <memory>

#include "BareJpeg.h"
#include "BenchSupport.h"
#include "KwCheckListModule.h"
#include "core/LargeBlocks.h"
#include "ddraw/PixelCopy.h"

namespace {

constexpr int kSteps = 20;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
// On 480 x 640: the step area is (0, 0)-(480, 426), the done picture (0, 426)-(480, 639).
constexpr int kStepHeight = 2 * bench::kScreenHeight / 3;
constexpr int kDoneHeight = bench::kScreenHeight / 3;
const CPoint kOnDone(240, 530);
constexpr int kFrameWidth = 12;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kFrameGrey = 0x005A5A5A;

std::filesystem::path Made() { return bench::Activity("steps", kSteps, kWidth, kHeight, 0); }

bench::Values StepChange() {
  bench::Stage stage;
  CKwCheckListModule list(stage.GetScreen().View(), stage.Display(),
                          CString(bench::DevicePath(Made()).c_str()), false,
                          CKwCheckListModule::ModeTap);
  if (list.m_nStepCount != kSteps) std::abort();
  list.Draw(NULL);
  return bench::TimeSteady([&] {
    // Round and round the steps, never reaching the end.
    if (list.m_nCurrentStep >= list.m_nStepCount - 1) list.m_nCurrentStep = 0;
    list.OnTap(0, kOnDone);
    stage.GetScreen().TakeMessages();
    list.Draw(NULL);
  });
}

// A decoded photograph in a pixman image of its own, in memory of the kind a surface holds.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    bench::FileBytes bytes;
    int width = 0;
    int height = 0;
    if (!bench::ReadBare(file, &bytes) || !bench::JpegSize(bytes, &width, &height)) std::abort();
    m_bytes = 4 * static_cast<size_t>(width) * height;
    m_pixels = platform::AllocateLargeBlock(m_bytes).memory;
    if (m_pixels == nullptr || !bench::DecodeBare(bytes, m_pixels, 4 * width)) std::abort();
    m_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                       reinterpret_cast<uint32_t*>(m_pixels), 4 * width);
    m_whole = RECT{0, 0, width, height};
  }
  ~Picture() {
    pixman_image_unref(m_image);
    platform::FreeLargeBlock(m_pixels, m_bytes);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  pixman_image_t* Image() const { return m_image; }
  const RECT& Whole() const { return m_whole; }

 private:
  uint8_t* m_pixels = nullptr;
  size_t m_bytes = 0;
  pixman_image_t* m_image = nullptr;
  RECT m_whole{};
};

// The frame that a line of kFrameWidth draws centred on the edges of rect.
void Frame(uint32_t* pixels, const RECT& rect) {
  const int half = kFrameWidth / 2;
  const auto fill = [pixels](int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bench::kScreenWidth);
    bottom = std::min(bottom, bench::kScreenHeight);
    if (left < right && top < bottom) {
      pixman_fill(pixels, bench::kScreenWidth, 32, left, top, right - left, bottom - top,
                  kFrameGrey);
    }
  };
  fill(rect.left - half, rect.top - half, rect.right + half, rect.top + half);
  fill(rect.left - half, rect.bottom - half, rect.right + half, rect.bottom + half);
  fill(rect.left - half, rect.top, rect.left + half, rect.bottom);
  fill(rect.right - half, rect.top, rect.right + half, rect.bottom);
}

bench::Values Anchor(bool withDone) {
  bench::Stage stage;
  const std::filesystem::path folder = Made();
  std::vector<std::unique_ptr<Picture>> steps;
  for (int i = 1; i <= kSteps; ++i) {
    steps.push_back(std::make_unique<Picture>(bench::StepPicture(folder, i)));
  }
  const Picture done(bench::DonePicture(folder));
  platform::Device& device = platform::GetDevice();
  std::unique_ptr<uint32_t[]> backPixels(
      new uint32_t[static_cast<size_t>(bench::kScreenWidth) * bench::kScreenHeight]);
  pixman_image_t* back =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, bench::kScreenWidth, bench::kScreenHeight,
                               backPixels.get(), 4 * bench::kScreenWidth);
  pixman_image_t* framebuffer =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, bench::kScreenWidth, bench::kScreenHeight,
                               reinterpret_cast<uint32_t*>(device.Pixels()), device.Pitch());
  const RECT stepRect{0, 0, bench::kScreenWidth, kStepHeight};
  const RECT doneRect{0, kStepHeight, bench::kScreenWidth, kStepHeight + kDoneHeight};
  const RECT whole{0, 0, bench::kScreenWidth, bench::kScreenHeight};
  int step = 0;
  bench::Values values = bench::TimeSteady([&] {
    step = (step + 1) % kSteps;
    pixman_fill(backPixels.get(), bench::kScreenWidth, 32, 0, 0, bench::kScreenWidth,
                bench::kScreenHeight, kGreen);
    platform::CopyPixels(back, stepRect, steps[step]->Image(), steps[step]->Whole());
    Frame(backPixels.get(), stepRect);
    if (withDone) {
      platform::CopyPixels(back, doneRect, done.Image(), done.Whole());
      Frame(backPixels.get(), doneRect);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, framebuffer, 0, 0, 0, 0, 0, 0,
                             bench::kScreenWidth, bench::kScreenHeight);
    device.Present(whole);
  });
  pixman_image_unref(framebuffer);
  pixman_image_unref(back);
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] { Made(); },
                     {{"step change", StepChange},
                      {"anchor", [] { return Anchor(false); }},
                      {"anchor with the done picture", [] { return Anchor(true); }}},
                     {{"step change", "step change", "anchor", "wall", "wall", 1.3},
                      {"step change to an anchor drawing the done picture too", "step change",
                       "anchor with the done picture"}});
}
