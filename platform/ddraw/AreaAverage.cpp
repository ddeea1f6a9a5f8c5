#include "ddraw/AreaAverage.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/Cores.h"

namespace platform {
namespace {

constexpr int kChannels = 4;
// The sums of a column over the rows of one result pixel stay in 32 bits up to this height
// of source (255 x 2^24 < 2^32); surfaces are far lower.
constexpr int64_t kMaxAveragedHeight = int64_t{1} << 24;
// A shrink of this many source pixels or more shares its result rows out among the cores: a
// photo's first shrink is on the way of a list that opens, and a band per core takes a
// fraction of its time once starting a thread costs far less than a band.
constexpr int64_t kPixelsForBands = int64_t{1} << 20;
// At most this many bands, and none of fewer result rows than kRowsOfABand.
constexpr int kMaxBands = 8;
constexpr int kRowsOfABand = 16;

// The rows of the rectangle, 32 bits a pixel: the source's own memory when it has that
// format, otherwise a copy of one row at a time in a 32-bit format.
class SourceRows {
 public:
  SourceRows(pixman_image_t* source, const RECT& rect)
      : m_source(source), m_rect(rect), m_width(rect.right - rect.left) {
    const pixman_format_code_t format = pixman_image_get_format(source);
    m_direct = format == PIXMAN_a8r8g8b8 || format == PIXMAN_x8r8g8b8;
    m_format =
        m_direct ? format : (PIXMAN_FORMAT_A(format) > 0 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8);
    if (m_direct) return;
    m_copy.reset(new (std::nothrow) uint32_t[static_cast<size_t>(m_width)]);
    if (m_copy == nullptr) return;
    m_copyImage = pixman_image_create_bits(m_format, m_width, 1, m_copy.get(), m_width * kChannels);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  }
  ~SourceRows() {
    if (m_copyImage != nullptr) pixman_image_unref(m_copyImage);
  }
  SourceRows(const SourceRows&) = delete;
  SourceRows& operator=(const SourceRows&) = delete;

  bool Ready() const { return m_direct || m_copyImage != nullptr; }
  // Whether rows are read in place, so that several threads may read them at once.
  bool Direct() const { return m_direct; }
  pixman_format_code_t Format() const { return m_format; }
  // Row y of the rectangle: valid until the next call.
  const uint8_t* Row(int y) {
    if (!m_direct) {
      pixman_image_composite32(PIXMAN_OP_SRC, m_source, nullptr, m_copyImage, m_rect.left,
                               m_rect.top + y, 0, 0, 0, 0, m_width, 1);
      return reinterpret_cast<const uint8_t*>(m_copy.get());
    }
    const auto* data = reinterpret_cast<const uint8_t*>(pixman_image_get_data(m_source));
    return data + static_cast<size_t>(m_rect.top + y) * pixman_image_get_stride(m_source) +
           static_cast<size_t>(m_rect.left) * kChannels;
  }

 private:
  pixman_image_t* m_source;
  RECT m_rect;
  int m_width;
  bool m_direct = false;
  pixman_format_code_t m_format = PIXMAN_a8r8g8b8;
  std::unique_ptr<uint32_t[]> m_copy;
  pixman_image_t* m_copyImage = nullptr;
};

// How `from` source pixels along one direction share out among `to` result pixels (to <=
// from). Measured in 1/to of a source pixel, result pixel i covers i x from .. (i + 1) x
// from and source pixel j covers j x to .. (j + 1) x to, so every share is a whole number
// and each result pixel's shares add up to `from`.
class Shares {
 public:
  Shares(int from, int to)
      : m_firsts(new (std::nothrow) int[static_cast<size_t>(to) + 1]),
        // Each boundary between result pixels cuts at most one source pixel in two.
        m_sources(new (std::nothrow) int[static_cast<size_t>(from) + to]),
        m_weights(new (std::nothrow) uint32_t[static_cast<size_t>(from) + to]) {
    if (!Ready()) return;
    int taken = 0;
    for (int i = 0; i < to; ++i) {
      m_firsts[i] = taken;
      const int64_t start = static_cast<int64_t>(i) * from;
      const int64_t end = start + from;
      for (int64_t j = start / to; j * to < end; ++j) {
        const int64_t weight = std::min((j + 1) * to, end) - std::max(j * to, start);
        m_sources[taken] = static_cast<int>(j);
        m_weights[taken] = static_cast<uint32_t>(weight);
        ++taken;
      }
    }
    m_firsts[to] = taken;
  }

  bool Ready() const { return m_firsts != nullptr && m_sources != nullptr && m_weights != nullptr; }
  // Result pixel i takes source pixels Source(k) with Weight(k), for k from First(i) to
  // First(i + 1) - 1.
  int First(int i) const { return m_firsts[i]; }
  int Source(int k) const { return m_sources[k]; }
  uint32_t Weight(int k) const { return m_weights[k]; }

 private:
  std::unique_ptr<int[]> m_firsts;
  std::unique_ptr<int[]> m_sources;
  std::unique_ptr<uint32_t[]> m_weights;
};

// sums[i] += weight x row[i] for count values; plain pointers, so that the loop becomes
// vector code.
void AddWeighted(const uint8_t* row, uint32_t weight, int count, uint32_t* sums) {
  for (int i = 0; i < count; ++i) sums[i] += weight * row[i];
}

// Result rows [first, last) of an average: each row sums its source rows' columns with their
// shares into a buffer of its own, then averages its pixels across.
void AverageRows(SourceRows& rows, const Shares& across, const Shares& down, int sourceWidth,
                 int sourceHeight, int width, int first, int last, uint32_t* columnSums,
                 uint32_t* pixels) {
  const int rowValues = sourceWidth * kChannels;
  // Every result pixel's shares add up to the source area it covers, in 1/(width x height)
  // of a source pixel.
  const double perArea = 1.0 / (static_cast<double>(sourceWidth) * sourceHeight);
  for (int r = first; r < last; ++r) {
    std::fill(columnSums, columnSums + rowValues, 0u);
    for (int k = down.First(r); k < down.First(r + 1); ++k) {
      AddWeighted(rows.Row(down.Source(k)), down.Weight(k), rowValues, columnSums);
    }
    uint8_t* const out = reinterpret_cast<uint8_t*>(pixels + static_cast<size_t>(r) * width);
    for (int c = 0; c < width; ++c) {
      uint64_t sums[kChannels] = {0, 0, 0, 0};
      for (int k = across.First(c); k < across.First(c + 1); ++k) {
        const uint32_t* column = columnSums + static_cast<size_t>(across.Source(k)) * kChannels;
        const uint64_t weight = across.Weight(k);
        for (int channel = 0; channel < kChannels; ++channel) {
          sums[channel] += weight * column[channel];
        }
      }
      for (int channel = 0; channel < kChannels; ++channel) {
        out[c * kChannels + channel] =
            static_cast<uint8_t>(static_cast<double>(sums[channel]) * perArea + 0.5);
      }
    }
  }
}

// How many bands a shrink of a direct source shares its rows among: one for small shrinks,
// otherwise one for each core this process may use, within the bounds.
int Bands(bool direct, int sourceWidth, int sourceHeight, int height) {
  if (!direct || static_cast<int64_t>(sourceWidth) * sourceHeight < kPixelsForBands) return 1;
  return std::clamp(std::min(UsableCores(), height / kRowsOfABand), 1, kMaxBands);
}

}  // namespace

AveragedPixels AverageAreas(pixman_image_t* source, const RECT& srcRect, int width, int height) {
  AveragedPixels averaged;
  const int sourceWidth = srcRect.right - srcRect.left;
  const int sourceHeight = srcRect.bottom - srcRect.top;
  if (sourceHeight > kMaxAveragedHeight) return averaged;
  averaged.width = width;
  averaged.height = height;
  SourceRows rows(source, srcRect);
  const Shares across(sourceWidth, width);
  const Shares down(sourceHeight, height);
  averaged.pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]);
  const int bands = Bands(rows.Direct(), sourceWidth, sourceHeight, height);
  // Each band's sums of a column's channels over one result row's source rows.
  const size_t rowValues = static_cast<size_t>(sourceWidth) * kChannels;
  std::unique_ptr<uint32_t[]> columns(new (std::nothrow) uint32_t[rowValues * bands]);
  if (!rows.Ready() || !across.Ready() || !down.Ready() || averaged.pixels == nullptr ||
      columns == nullptr) {
    return averaged;
  }
  // Band b is rows [b x height / bands, (b + 1) x height / bands): the first is this
  // thread's, the others their own threads' (a band whose thread cannot start is this
  // thread's too). A direct source is only read, so the bands share it.
  const auto band = [&](int b) {
    AverageRows(rows, across, down, sourceWidth, sourceHeight, width, b * height / bands,
                (b + 1) * height / bands, columns.get() + rowValues * b, averaged.pixels.get());
  };
  std::vector<std::thread> helpers;
  for (int b = 1; b < bands; ++b) {
    try {
      helpers.emplace_back(band, b);
    } catch (const std::system_error&) {
      band(b);
    }
  }
  band(0);
  for (std::thread& helper : helpers) helper.join();
  averaged.image = pixman_image_create_bits(rows.Format(), width, height, averaged.pixels.get(),
                                            width * kChannels);
  return averaged;
}

}  // namespace platform
