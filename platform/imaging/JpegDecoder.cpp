#include "imaging/JpegDecoder.h"

// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "imaging/PictureLimits.h"

namespace platform {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the setjmp in ReadJpeg. What runs in between keeps only plain data, so that the jump
// skips no destructor.
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings: the data ending early or a segment cut off means a truncated file, which fails
// at once rather than decoding the rest of the picture from nothing; other warnings (stray
// bytes between segments) are tolerated as decoders usually do.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) OnError(info);
}

// Counts the decode work as libjpeg reaches each scan: the scans, and the 8 x 8 blocks that
// each of them covers. libjpeg calls it before it decodes each row of blocks of a scan, so
// the scan over the bounds fails before its data is decoded.
struct WorkCounter {
  jpeg_progress_mgr base;
  int countedScan;
  uint64_t blocks;
};

void OnProgress(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* work = reinterpret_cast<WorkCounter*>(info->progress);
  if (info->input_scan_number == work->countedScan) return;
  work->countedScan = info->input_scan_number;
  work->blocks += static_cast<uint64_t>(info->MCUs_per_row) * info->MCU_rows_in_scan *
                  static_cast<uint64_t>(info->blocks_in_MCU);
  if (info->input_scan_number > kMaxJpegScans || work->blocks > kMaxJpegBlocksDecoded) {
    OnError(common);
  }
}

bool CanBecomeBgra(J_COLOR_SPACE space) {
  return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

// Huffman-coded sequential data takes at least 2 bits for every block: a DC code and an
// end-of-block code, each at least 1 bit long.
constexpr uint64_t kMinHuffmanBitsPerBlock = 2;
// Rows handed to libjpeg at a time; it gives back at most one row of blocks' worth.
constexpr JDIMENSION kRowsAtOnce = 32;

// The largest of the scales that brings the picture within kMaxPicturePixels.
bool ChooseScale(jpeg_decompress_struct* info, JpegHeader* header) {
  for (const unsigned int scale : kJpegScales) {
    info->scale_num = 1;
    info->scale_denom = scale;
    jpeg_calc_output_dimensions(info);
    if (static_cast<uint64_t>(info->output_width) * info->output_height <= kMaxPicturePixels) {
      header->scale = static_cast<int>(scale);
      header->decodedWidth = static_cast<int>(info->output_width);
      header->decodedHeight = static_cast<int>(info->output_height);
      return true;
    }
  }
  return false;
}

// Every block of the picture is decoded at least once, so a picture of more blocks than
// kMaxJpegBlocksDecoded cannot be decoded within the bound; and sequential Huffman data
// shorter than its blocks take is missing. Both fail before anything is allocated.
bool BlocksCanBeDecoded(const jpeg_decompress_struct* info) {
  uint64_t blocks = 0;
  for (int c = 0; c < info->num_components; ++c) {
    blocks += static_cast<uint64_t>(info->comp_info[c].width_in_blocks) *
              info->comp_info[c].height_in_blocks;
  }
  if (blocks > kMaxJpegBlocksDecoded) return false;
  if (info->progressive_mode || info->arith_code) return true;
  return static_cast<uint64_t>(info->src->bytes_in_buffer) * 8 >= kMinHuffmanBitsPerBlock * blocks;
}

// Runs read(&info) on a decompressor over the data; true when it succeeds and no data was
// missing, within the bounds of PictureLimits.h. A fatal error of libjpeg ends it as a
// failure, so read keeps only plain data.
template <class Read>
bool ReadJpeg(const uint8_t* data, size_t size, Read read) {
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof(info));
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  WorkCounter work;
  std::memset(&work, 0, sizeof(work));
  work.base.progress_monitor = OnProgress;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  info.progress = &work.base;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  const bool ok = read(&info);
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace

bool ReadJpegHeader(const uint8_t* data, size_t size, JpegHeader* header) {
  if (data == nullptr || size == 0) return false;
  return ReadJpeg(data, size, [header](jpeg_decompress_struct* info) {
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK || !CanBecomeBgra(info->jpeg_color_space) ||
        info->image_width == 0 || info->image_height == 0) {
      return false;
    }
    header->width = static_cast<int>(info->image_width);
    header->height = static_cast<int>(info->image_height);
    return ChooseScale(info, header) && BlocksCanBeDecoded(info);
  });
}

bool DecodeJpegToBgra(const uint8_t* data, size_t size, const JpegHeader& header,
                      const JpegPixels& pixels) {
  if (data == nullptr || size == 0 || header.decodedWidth <= 0 || header.decodedHeight <= 0) {
    return false;
  }
  return ReadJpeg(data, size, [&header, &pixels](jpeg_decompress_struct* info) {
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK ||
        static_cast<int>(info->image_width) != header.width ||
        static_cast<int>(info->image_height) != header.height ||
        !CanBecomeBgra(info->jpeg_color_space)) {
      return false;
    }
    info->out_color_space = JCS_EXT_BGRA;
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned int>(header.scale);
    // A progressive file is read whole here, before the picture's memory is taken.
    jpeg_start_decompress(info);
    if (static_cast<int>(info->output_width) != header.decodedWidth ||
        static_cast<int>(info->output_height) != header.decodedHeight ||
        info->output_components != 4) {
      return false;
    }
    size_t stride = 0;
    uint8_t* const first = pixels(&stride);
    if (first == nullptr || stride < 4 * static_cast<size_t>(header.decodedWidth)) return false;
    JSAMPROW rows[kRowsAtOnce];
    while (info->output_scanline < info->output_height) {
      const JDIMENSION top = info->output_scanline;
      const JDIMENSION count = std::min(kRowsAtOnce, info->output_height - top);
      for (JDIMENSION r = 0; r < count; ++r) rows[r] = first + (top + r) * stride;
      if (jpeg_read_scanlines(info, rows, count) == 0) return false;
    }
    return true;
  });
}

}  // namespace platform
