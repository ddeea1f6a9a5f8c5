#include "imaging/JpegDecoder.h"

// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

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
    const bool ok = jpeg_read_header(info, TRUE) == JPEG_HEADER_OK &&
                    CanBecomeBgra(info->jpeg_color_space) && info->image_width > 0 &&
                    info->image_height > 0;
    header->width = static_cast<int>(info->image_width);
    header->height = static_cast<int>(info->image_height);
    return ok;
  });
}

bool DecodeJpegToBgra(const uint8_t* data, size_t size, const JpegHeader& header, uint8_t* pixels,
                      size_t stride) {
  if (data == nullptr || size == 0 || header.width <= 0 || header.height <= 0) return false;
  if (stride < 4 * static_cast<size_t>(header.width)) return false;
  std::vector<JSAMPROW> rows(static_cast<size_t>(header.height));
  for (size_t r = 0; r < rows.size(); ++r) rows[r] = pixels + r * stride;
  return ReadJpeg(data, size, [&header, &rows](jpeg_decompress_struct* info) {
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK ||
        static_cast<int>(info->image_width) != header.width ||
        static_cast<int>(info->image_height) != header.height ||
        !CanBecomeBgra(info->jpeg_color_space)) {
      return false;
    }
    info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    bool ok = static_cast<int>(info->output_width) == header.width &&
              static_cast<int>(info->output_height) == header.height &&
              info->output_components == 4;
    while (ok && info->output_scanline < info->output_height) {
      const JDIMENSION read =
          jpeg_read_scanlines(info, rows.data() + info->output_scanline,
                              info->output_height - info->output_scanline);
      ok = read > 0;
    }
    return ok;
  });
}

}  // namespace platform
