/*
 * Reads a file whole with open, fstat and read, and decodes JPEG bytes from memory with libjpeg,
 * either only as far as the header for the size or fully into caller-owned BGRA rows. Both paths
 * go through WithDecompressor, which turns libjpeg's fatal errors into a jump back to a setjmp
 * point, so bad bytes give false instead of ending the process.
 */
#include "BareJpeg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace bench {
namespace {

// The error manager comes first, so the jpeg_error_mgr pointer libjpeg keeps in info->err can be
// cast back to the whole struct in Fail.
struct Errors {
  jpeg_error_mgr base;
  jmp_buf jump;
};

// Installed as error_exit, which libjpeg expects never to return; it jumps to the setjmp in
// WithDecompressor instead.
[[noreturn]] void Fail(j_common_ptr info) {
  longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

constexpr JDIMENSION kRowsAtOnce = 16;

// Runs read on a decompressor over the bytes; false when libjpeg fails.
template <class Read>
bool WithDecompressor(const FileBytes& bytes, Read read) {
  jpeg_decompress_struct info;
  Errors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = Fail;
  // setjmp returns non-zero only when Fail jumps back here; the decompressor is then destroyed and
  // false returned.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data.get(), static_cast<unsigned long>(bytes.size));
  jpeg_read_header(&info, TRUE);
  read(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool ReadBare(const std::filesystem::path& path, FileBytes* bytes) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  bool ok = fstat(file, &status) == 0 && status.st_size > 0;
  if (ok) {
    bytes->size = static_cast<size_t>(status.st_size);
    bytes->data.reset(new uint8_t[bytes->size]);
    size_t done = 0;
    while (ok && done < bytes->size) {
      const ssize_t got = read(file, bytes->data.get() + done, bytes->size - done);
      ok = got > 0;
      if (ok) done += static_cast<size_t>(got);
    }
  }
  close(file);
  return ok;
}

bool JpegSize(const FileBytes& bytes, int* width, int* height) {
  return WithDecompressor(bytes, [&](jpeg_decompress_struct* info) {
    *width = static_cast<int>(info->image_width);
    *height = static_cast<int>(info->image_height);
  });
}

bool DecodeBare(const FileBytes& bytes, uint8_t* pixels, size_t stride) {
  return WithDecompressor(bytes, [&](jpeg_decompress_struct* info) {
    info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
      JSAMPROW rows[kRowsAtOnce];
      const JDIMENSION top = info->output_scanline;
      // The last batch may be short: a 40-row picture is read as 16, 16 and 8 rows.
      const JDIMENSION count = std::min(kRowsAtOnce, info->output_height - top);
      for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + (top + i) * stride;
      jpeg_read_scanlines(info, rows, count);
    }
  });
}

}  // namespace bench
