#include "ddraw/BlockAverage.h"

#include <algorithm>
#include <bit>
#include <new>

namespace platform {
namespace {

constexpr int kChannels = 4;

// The rows of the rectangle's blocks, 32 bits a pixel: the source's own memory when it has
// that format, otherwise a copy of one block's rows at a time in a 32-bit format.
class BlockRows {
 public:
  BlockRows(pixman_image_t* source, const RECT& rect, int blockHeight)
      : m_source(source), m_rect(rect), m_width(rect.right - rect.left) {
    const pixman_format_code_t format = pixman_image_get_format(source);
    m_direct = format == PIXMAN_a8r8g8b8 || format == PIXMAN_x8r8g8b8;
    m_format =
        m_direct ? format : (PIXMAN_FORMAT_A(format) > 0 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8);
    if (m_direct) return;
    m_copy.reset(new (std::nothrow) uint32_t[static_cast<size_t>(m_width) * blockHeight]);
    if (m_copy == nullptr) return;
    m_copyImage =
        pixman_image_create_bits(m_format, m_width, blockHeight, m_copy.get(), m_width * kChannels);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  }
  ~BlockRows() {
    if (m_copyImage != nullptr) pixman_image_unref(m_copyImage);
  }
  BlockRows(const BlockRows&) = delete;
  BlockRows& operator=(const BlockRows&) = delete;

  bool Ready() const { return m_direct || m_copyImage != nullptr; }
  pixman_format_code_t Format() const { return m_format; }
  // Makes the rows top .. top + count - 1 of the rectangle readable.
  void Fetch(int top, int count) {
    if (m_direct) return;
    m_copyTop = top;
    pixman_image_composite32(PIXMAN_OP_SRC, m_source, nullptr, m_copyImage, m_rect.left,
                             m_rect.top + top, 0, 0, 0, 0, m_width, count);
  }
  // Row y of the rectangle, among those fetched last.
  const uint8_t* Row(int y) const {
    if (!m_direct) {
      return reinterpret_cast<const uint8_t*>(m_copy.get()) +
             static_cast<size_t>(y - m_copyTop) * m_width * kChannels;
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
  int m_copyTop = 0;
};

// Sums each channel of the whole blocks of a row of column sums: sums[c] of block c.
// kBlock is the block width when it is known when compiling (the common ones, so that the
// loops become vector code), 0 otherwise.
template <int kBlock>
void SumAcross(const uint16_t* columns, int blocks, int blockWidth, uint32_t* sums) {
  const int width = kBlock > 0 ? kBlock : blockWidth;
  for (int c = 0; c < blocks; ++c) {
    for (int channel = 0; channel < kChannels; ++channel) {
      uint32_t sum = 0;
      for (int k = 0; k < width; ++k) sum += columns[(c * width + k) * kChannels + channel];
      sums[c * kChannels + channel] = sum;
    }
  }
}

void SumWholeBlocks(const uint16_t* columns, int blocks, int blockWidth, uint32_t* sums) {
  switch (blockWidth) {
    case 1:
      return SumAcross<1>(columns, blocks, blockWidth, sums);
    case 2:
      return SumAcross<2>(columns, blocks, blockWidth, sums);
    case 4:
      return SumAcross<4>(columns, blocks, blockWidth, sums);
    case 8:
      return SumAcross<8>(columns, blocks, blockWidth, sums);
    default:
      return SumAcross<0>(columns, blocks, blockWidth, sums);
  }
}

}  // namespace

AveragedPixels AverageBlocks(pixman_image_t* source, const RECT& srcRect, int blockWidth,
                             int blockHeight) {
  AveragedPixels averaged;
  const int width = srcRect.right - srcRect.left;
  const int height = srcRect.bottom - srcRect.top;
  averaged.width = (width + blockWidth - 1) / blockWidth;
  averaged.height = (height + blockHeight - 1) / blockHeight;
  BlockRows rows(source, srcRect, blockHeight);
  averaged.pixels.reset(new (std::nothrow)
                            uint32_t[static_cast<size_t>(averaged.width) * averaged.height]);
  // Each channel of a column summed over one block's rows: at most kMaxAverageBlock x 255.
  std::unique_ptr<uint16_t[]> columns(new (std::nothrow)
                                          uint16_t[static_cast<size_t>(width) * kChannels]);
  if (!rows.Ready() || averaged.pixels == nullptr || columns == nullptr) return averaged;

  std::unique_ptr<uint32_t[]> sums(new (std::nothrow)
                                       uint32_t[static_cast<size_t>(averaged.width) * kChannels]);
  if (sums == nullptr) return averaged;
  const int shift = std::countr_zero(static_cast<unsigned>(blockWidth)) +
                    std::countr_zero(static_cast<unsigned>(blockHeight));
  const uint32_t half = (1u << shift) >> 1;
  const int rowValues = width * kChannels;
  const int wholeBlocks = width / blockWidth;
  const int outValues = averaged.width * kChannels;
  // Plain pointers, which the byte stores below cannot alias, so that the loops become vector
  // code.
  uint16_t* const columnSums = columns.get();
  uint32_t* const blockSums = sums.get();
  for (int r = 0; r < averaged.height; ++r) {
    const int top = r * blockHeight;
    rows.Fetch(top, std::min(blockHeight, height - top));
    std::fill(columnSums, columnSums + rowValues, 0);
    for (int j = 0; j < blockHeight; ++j) {
      const uint8_t* row = rows.Row(std::min(top + j, height - 1));
      for (int i = 0; i < rowValues; ++i) {
        columnSums[i] = static_cast<uint16_t>(columnSums[i] + row[i]);
      }
    }
    SumWholeBlocks(columnSums, wholeBlocks, blockWidth, blockSums);
    if (wholeBlocks < averaged.width) {
      // The last block reaches past the rectangle: it repeats the rectangle's last column.
      for (int channel = 0; channel < kChannels; ++channel) {
        uint32_t sum = 0;
        for (int k = 0; k < blockWidth; ++k) {
          const int x = std::min(wholeBlocks * blockWidth + k, width - 1);
          sum += columnSums[x * kChannels + channel];
        }
        blockSums[wholeBlocks * kChannels + channel] = sum;
      }
    }
    uint8_t* const out =
        reinterpret_cast<uint8_t*>(averaged.pixels.get() + static_cast<size_t>(r) * averaged.width);
    for (int i = 0; i < outValues; ++i) {
      out[i] = static_cast<uint8_t>((blockSums[i] + half) >> shift);
    }
  }
  averaged.image = pixman_image_create_bits(rows.Format(), averaged.width, averaged.height,
                                            averaged.pixels.get(), averaged.width * kChannels);
  return averaged;
}

}  // namespace platform
