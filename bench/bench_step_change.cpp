// A step change: the tap on the done picture of a running check list of photographs of
// 1600 x 1200 (the done sound of no length, so that the synchronous play returns at once, and
// the next step's sound started), the repaint message taken, and the next step drawn and
// presented on the headless device. The steps are drawn in turn, as a person goes through a
// list. The anchor does the drawing bare with pixman, in the same process, in turn with the
// step change: a fill of the back buffer, the step picture shrunk into 480 x 426 by pixman's
// own area filter (a box over each pixel drawn, box-shaped source pixels), four fills for
// its frame, and the back buffer copied to the framebuffer with the same device present.
// Beside it, the ratio to an anchor that also shrinks the done picture into 480 x 213 and
// frames it on every step, as the program draws it.
#include <pixman.h>

#include <memory>

#include "BareJpeg.h"
#include "BenchSupport.h"
#include "KwCheckListModule.h"
#include "core/LargeBlocks.h"
#include "device/Backends.h"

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
// Phases of pixman's filter: 2^4 positions between two source pixels.
constexpr int kFilterPhaseBits = 4;

std::filesystem::path Made() { return bench::Activity("steps", kSteps, kWidth, kHeight, 0); }

// The running list, on its own stage; Change is one step change.
class RunningList {
 public:
  RunningList()
      : m_list(m_stage.GetScreen().View(), m_stage.Display(),
               CString(bench::DevicePath(Made()).c_str()), false, CKwCheckListModule::ModeTap) {
    if (m_list.m_nStepCount != kSteps) std::abort();
    m_list.Draw(NULL);
  }
  void Change() {
    // Round and round the steps, never reaching the end.
    if (m_list.m_nCurrentStep >= m_list.m_nStepCount - 1) m_list.m_nCurrentStep = 0;
    m_list.OnTap(0, kOnDone);
    m_stage.GetScreen().TakeMessages();
    m_list.Draw(NULL);
  }

 private:
  bench::Stage m_stage;
  CKwCheckListModule m_list;
};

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

// Shrinks the whole of source into rect of destination with pixman's separable filter.
void Shrink(pixman_image_t* destination, const RECT& rect, const Picture& source) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const double scaleX = static_cast<double>(source.Whole().right) / width;
  const double scaleY = static_cast<double>(source.Whole().bottom) / height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX),
                              pixman_double_to_fixed(scaleY));
  int count = 0;
  pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY), PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, kFilterPhaseBits,
      kFilterPhaseBits);
  pixman_image_set_transform(source.Image(), &transform);
  pixman_image_set_filter(source.Image(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
  pixman_image_set_repeat(source.Image(), PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, source.Image(), nullptr, destination, 0, 0, 0, 0,
                           rect.left, rect.top, width, height);
  free(parameters);
}

// The anchor's pictures and back buffer; Draw draws the next step.
class Anchor {
 public:
  explicit Anchor(bool withDone) : m_withDone(withDone), m_done(bench::DonePicture(Made())) {
    for (int i = 1; i <= kSteps; ++i) {
      m_steps.push_back(std::make_unique<Picture>(bench::StepPicture(Made(), i)));
    }
    m_backPixels.reset(new uint32_t[static_cast<size_t>(bench::kScreenWidth) * bench::kScreenHeight]);
    m_back = pixman_image_create_bits(PIXMAN_x8r8g8b8, bench::kScreenWidth, bench::kScreenHeight,
                                      m_backPixels.get(), 4 * bench::kScreenWidth);
  }
  ~Anchor() { pixman_image_unref(m_back); }
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;

  void Draw() {
    platform::Device& device = platform::GetDevice();
    pixman_image_t* framebuffer =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, bench::kScreenWidth, bench::kScreenHeight,
                                 reinterpret_cast<uint32_t*>(device.Pixels()), device.Pitch());
    const RECT stepRect{0, 0, bench::kScreenWidth, kStepHeight};
    const RECT doneRect{0, kStepHeight, bench::kScreenWidth, kStepHeight + kDoneHeight};
    const RECT whole{0, 0, bench::kScreenWidth, bench::kScreenHeight};
    m_step = (m_step + 1) % kSteps;
    pixman_fill(m_backPixels.get(), bench::kScreenWidth, 32, 0, 0, bench::kScreenWidth,
                bench::kScreenHeight, kGreen);
    Shrink(m_back, stepRect, *m_steps[m_step]);
    Frame(m_backPixels.get(), stepRect);
    if (m_withDone) {
      Shrink(m_back, doneRect, m_done);
      Frame(m_backPixels.get(), doneRect);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, m_back, nullptr, framebuffer, 0, 0, 0, 0, 0, 0,
                             bench::kScreenWidth, bench::kScreenHeight);
    device.Present(whole);
    pixman_image_unref(framebuffer);
  }

 private:
  bool m_withDone;
  std::vector<std::unique_ptr<Picture>> m_steps;
  const Picture m_done;
  std::unique_ptr<uint32_t[]> m_backPixels;
  pixman_image_t* m_back = nullptr;
  int m_step = 0;
};

// The step change against the anchor, in turn in this process.
std::function<std::function<bench::Pair(int)>()> Compare(bool withDone, const std::string& wall,
                                                         const std::string& cpu) {
  return [=] {
    auto list = std::make_shared<RunningList>();
    auto anchor = std::make_shared<Anchor>(withDone);
    return bench::TimedPairs([list] { list->Change(); }, [anchor] { anchor->Draw(); }, wall, cpu);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string line = "step change";
  const std::string cpu = "step change, CPU time";
  const std::string withDone = "step change to an anchor drawing the done picture too";
  return bench::Main(argc, argv, [] { Made(); }, {},
                     {{"step change", {{line, 1.3}, {cpu}}, Compare(false, line, cpu)},
                      {"step change with the done picture", {{withDone}},
                       Compare(true, withDone, "")}});
}
