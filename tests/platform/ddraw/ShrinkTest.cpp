// Shrinking pictures with Blt: every pixel drawn is the mean of the source area it covers,
// whatever the ratio, so that fine detail turns into its mean colour instead of aliasing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/DirectDrawFixture.h"

namespace {

using testing_support::Display;
using testing_support::Noise;

class ShrinkTest : public testing_support::DirectDrawFixture {
 protected:
  // Blits the whole of source into the whole of target.
  static void Shrink(IDirectDrawSurface* target, IDirectDrawSurface* source) {
    ASSERT_EQ(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  }
};

uint32_t Checkerboard(int x, int y) { return (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu; }

using Pattern = std::function<uint32_t(int x, int y)>;

// How `from` pixels share out among `to` (to <= from) along one direction: result pixel i
// covers i x from / to .. (i + 1) x from / to, and takes each source pixel with the part of
// it that lies inside, in doubles.
std::vector<std::vector<std::pair<int, double>>> Shares(int from, int to) {
  std::vector<std::vector<std::pair<int, double>>> shares(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double start = i * step;
    const double end = (i + 1) * step;
    for (int j = static_cast<int>(std::floor(start)); j < from && j < end; ++j) {
      const double part = std::min(j + 1.0, end) - std::max(static_cast<double>(j), start);
      if (part > 0) shares[static_cast<size_t>(i)].emplace_back(j, part / step);
    }
  }
  return shares;
}

// The exact area average of pattern over sourceWidth x sourceHeight into width x height,
// each channel on its own: expected[channel][y x width + x], unrounded. Down first, then
// across, in doubles.
std::vector<std::vector<double>> AreaAverage(const Pattern& pattern, int sourceWidth,
                                             int sourceHeight, int width, int height) {
  const auto across = Shares(sourceWidth, width);
  const auto down = Shares(sourceHeight, height);
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(sourceWidth) * sourceHeight);
  for (int y = 0; y < sourceHeight; ++y) {
    for (int x = 0; x < sourceWidth; ++x) pixels.push_back(pattern(x, y));
  }
  std::vector<std::vector<double>> expected(
      4, std::vector<double>(static_cast<size_t>(width) * height, 0.0));
  std::vector<double> columns(static_cast<size_t>(sourceWidth) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(columns.begin(), columns.end(), 0.0);
    for (const auto& [row, share] : down[static_cast<size_t>(y)]) {
      for (int x = 0; x < sourceWidth; ++x) {
        const uint32_t pixel = pixels[static_cast<size_t>(row) * sourceWidth + x];
        for (int channel = 0; channel < 4; ++channel) {
          columns[static_cast<size_t>(x) * 4 + channel] +=
              share * ((pixel >> (8 * channel)) & 0xFF);
        }
      }
    }
    for (int x = 0; x < width; ++x) {
      for (const auto& [column, share] : across[static_cast<size_t>(x)]) {
        for (int channel = 0; channel < 4; ++channel) {
          expected[static_cast<size_t>(channel)][static_cast<size_t>(y) * width + x] +=
              share * columns[static_cast<size_t>(column) * 4 + channel];
        }
      }
    }
  }
  return expected;
}

// How far the shrink's pixels lie from the exact area average: the mean difference over
// every channel of every pixel, and the worst away from the edges (margin pixels in).
struct Difference {
  double mean = 0;
  double worst = 0;
  int worstX = 0;
  int worstY = 0;
};

Difference Compare(const std::vector<uint32_t>& shown,
                   const std::vector<std::vector<double>>& expected, int width, int height,
                   int margin) {
  Difference difference;
  double total = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      for (int channel = 0; channel < 4; ++channel) {
        const double off = std::fabs(static_cast<double>((shown[at] >> (8 * channel)) & 0xFF) -
                                     expected[static_cast<size_t>(channel)][at]);
        total += off;
        const bool inside =
            x >= margin && y >= margin && x < width - margin && y < height - margin;
        if (inside && off > difference.worst) difference = {0, off, x, y};
      }
    }
  }
  difference.mean = total / (4.0 * width * height);
  return difference;
}

uint32_t Grey(int value) {
  const auto level = static_cast<uint32_t>(std::clamp(value, 0, 255));
  return 0xFF000000u | level * 0x010101u;
}

// Stripes of one pixel of white in every period, across or down.
Pattern Stripes(int period, bool across) {
  return [period, across](int x, int y) { return Grey((across ? x : y) % period == 0 ? 255 : 0); };
}

// Rings whose spacing narrows from the centre outwards to one pixel at the corners.
uint32_t ZonePlate(int x, int y) {
  constexpr double kCentreX = 800;
  constexpr double kCentreY = 600;
  constexpr double kFastest = 1000.0 * 1000.0;  // the corners' squared distance
  const double squared = (x - kCentreX) * (x - kCentreX) + (y - kCentreY) * (y - kCentreY);
  const double phase = 3.14159265358979 / 2 * squared / std::sqrt(kFastest);
  return Grey(static_cast<int>(std::lround(127.5 + 127.5 * std::cos(phase))));
}

TEST_F(ShrinkTest, PatternsComeOutAsTheirExactAreaAverage) {
  // A caregiver's 1600 x 1200 photo into the step area of a 480 x 640 screen: 3.3 x 2.8, where
  // stripes of a period that does not divide the ratio show as coarse stripes once aliased.
  constexpr int kSourceWidth = 1600;
  constexpr int kSourceHeight = 1200;
  constexpr int kWidth = 480;
  constexpr int kHeight = 426;
  constexpr double kMeanAtMost = 2;
  constexpr double kWorstAtMost = 12;
  constexpr int kMargin = 2;
  struct Case {
    const char* name;
    Pattern pattern;
  };
  const Case cases[] = {
      {"checkerboard", Checkerboard},
      {"stripes of 2 across", Stripes(2, true)},
      {"stripes of 3 across", Stripes(3, true)},
      {"stripes of 5 across", Stripes(5, true)},
      {"stripes of 2 down", Stripes(2, false)},
      {"stripes of 3 down", Stripes(3, false)},
      {"stripes of 5 down", Stripes(5, false)},
      {"zone plate", ZonePlate},
  };
  IDirectDrawSurface* photo = Offscreen(kSourceWidth, kSourceHeight, true);
  IDirectDrawSurface* step = Offscreen(kWidth, kHeight, true);
  for (const Case& c : cases) {
    Fill(photo, c.pattern);
    Shrink(step, photo);
    const Difference difference =
        Compare(Read(step), AreaAverage(c.pattern, kSourceWidth, kSourceHeight, kWidth, kHeight),
                kWidth, kHeight, kMargin);
    EXPECT_LE(difference.mean, kMeanAtMost) << c.name;
    EXPECT_LE(difference.worst, kWorstAtMost)
        << c.name << ": worst at (" << difference.worstX << ", " << difference.worstY << ")";
  }
  photo->Release();
  step->Release();
}

TEST_F(ShrinkTest, AnyRatioIsTheAreaAverageToTheRounding) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  // By 2x or less, by whole and broken ratios, one direction only, and down to one pixel.
  for (const Case& c : {Case{16, 12, 8, 6}, Case{16, 12, 10, 9}, Case{16, 12, 15, 11},
                        Case{16, 12, 8, 12}, Case{16, 12, 16, 7}, Case{12, 12, 4, 4},
                        Case{37, 23, 5, 7}, Case{50, 3, 1, 1}}) {
    IDirectDrawSurface* source = Offscreen(c.sourceWidth, c.sourceHeight, true);
    const Pattern noise = [](int x, int y) { return Noise(x, y); };
    Fill(source, noise);
    IDirectDrawSurface* target = Offscreen(c.width, c.height, true);
    Shrink(target, source);
    const Difference difference =
        Compare(Read(target), AreaAverage(noise, c.sourceWidth, c.sourceHeight, c.width, c.height),
                c.width, c.height, 0);
    EXPECT_LE(difference.worst, 0.5 + 1e-9)
        << c.sourceWidth << " x " << c.sourceHeight << " into " << c.width << " x " << c.height
        << ": worst at (" << difference.worstX << ", " << difference.worstY << ")";
    source->Release();
    target->Release();
  }
}


TEST_F(ShrinkTest, APhotosFineDetailBecomesItsMeanColour) {
  // A caregiver's 1600 x 1200 photo into the step area of a 480 x 640 screen: 3.3 x 2.8.
  IDirectDrawSurface* photo = Offscreen(1600, 1200, true);
  Fill(photo, Checkerboard);
  IDirectDrawSurface* step = Offscreen(480, 426);
  Shrink(step, photo);
  const std::vector<uint32_t> pixels = Read(step);
  int outside = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int channel = static_cast<int>((pixels[i] >> shift) & 0xFF);
      if (std::abs(channel - 128) <= 16) continue;
      if (outside++ == 0) {
        ADD_FAILURE() << "first at (" << i % 480 << ", " << i / 480 << "): " << channel;
      }
    }
  }
  EXPECT_EQ(0, outside) << "channels further than 16 from mid grey";
  photo->Release();
  step->Release();
}

TEST_F(ShrinkTest, EverySourcePixelReachesItsPlace) {
  // A single white pixel in black, at every place of a 12 x 12 source shrunk 3x: it shows in
  // the pixel it falls into. (Bilinear sampling alone would see only one column and one row
  // of every three.)
  IDirectDrawSurface* source = Offscreen(12, 12, true);
  IDirectDrawSurface* target = Offscreen(4, 4, true);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      Fill(source,
           [x, y](int sx, int sy) { return sx == x && sy == y ? 0xFFFFFFFFu : 0xFF000000u; });
      Shrink(target, source);
      const uint32_t shown = Read(target)[static_cast<size_t>(y / 3 * 4 + x / 3)];
      EXPECT_GT(shown & 0xFF, 0u) << "white pixel at (" << x << ", " << y << ")";
    }
  }
  source->Release();
  target->Release();
}

TEST_F(ShrinkTest, FlatColourStaysExactWhateverTheSizes) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  // Whole blocks, blocks cut off at the right and bottom edges, one axis only, and extreme
  // ratios.
  for (const Case& c : {Case{16, 16, 4, 4}, Case{13, 7, 3, 2}, Case{25, 4, 3, 4}, Case{4, 25, 4, 3},
                        Case{300, 2, 1, 1}, Case{64, 64, 1, 1}}) {
    IDirectDrawSurface* source = Offscreen(c.sourceWidth, c.sourceHeight, true);
    Fill(source, [](int, int) { return 0xFF336699u; });
    IDirectDrawSurface* target = Offscreen(c.width, c.height, true);
    Shrink(target, source);
    EXPECT_EQ(std::vector<uint32_t>(static_cast<size_t>(c.width * c.height), 0xFF336699u),
              Read(target))
        << c.sourceWidth << " x " << c.sourceHeight << " into " << c.width << " x " << c.height;
    source->Release();
    target->Release();
  }
}

TEST_F(ShrinkTest, OnlyTheSourceRectangleCounts) {
  // White on the left, black on the right; the left part alone, shrunk 5x, stays white.
  IDirectDrawSurface* source = Offscreen(40, 10, true);
  Fill(source, [](int x, int) { return x < 20 ? 0xFFFFFFFFu : 0xFF000000u; });
  IDirectDrawSurface* target = Offscreen(8, 8, true);
  RECT part{0, 0, 20, 10};
  RECT into{2, 3, 6, 5};
  ASSERT_EQ(DD_OK, target->Blt(&into, source, &part, DDBLT_WAITNOTBUSY, nullptr));
  const std::vector<uint32_t> pixels = Read(target);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(inside ? 0xFFFFFFFFu : 0u, pixels[static_cast<size_t>(y * 8 + x)])
          << x << ", " << y;
    }
  }
  source->Release();
  target->Release();
}

TEST_F(ShrinkTest, SixteenBitPicturesToo) {
  Display display;
  display.bitsPerPixel = 16;
  Reopen(display);
  IDirectDrawSurface* source = Offscreen(60, 60);
  Fill(source, [](int x, int y) { return (x + y) % 2 == 0 ? 0x0000u : 0xFFFFu; });
  IDirectDrawSurface* target = Offscreen(10, 10);
  Shrink(target, source);
  for (uint32_t pixel : Read(target)) {
    EXPECT_NEAR(16, static_cast<int>(pixel >> 11), 2) << std::hex << pixel;
    EXPECT_NEAR(32, static_cast<int>((pixel >> 5) & 0x3F), 4) << std::hex << pixel;
    EXPECT_NEAR(16, static_cast<int>(pixel & 0x1F), 2) << std::hex << pixel;
  }
  source->Release();
  target->Release();
}

}  // namespace
