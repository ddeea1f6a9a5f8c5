#include "support/jpeg/HostileJpeg.h"

// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>

namespace testing_support {
namespace {

void PutMarker(std::string& out, int marker) {
  out.push_back(static_cast<char>(0xFF));
  out.push_back(static_cast<char>(marker));
}

void Put16(std::string& out, int value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

// A segment: its marker, its length (which counts itself) and its bytes.
void PutSegment(std::string& out, int marker, const std::string& body) {
  PutMarker(out, marker);
  Put16(out, static_cast<int>(body.size()) + 2);
  out += body;
}

// A Huffman table holding one symbol under the 1-bit code 0.
std::string OneCodeTable(int classAndId) {
  std::string body(1, static_cast<char>(classAndId));
  body.push_back(1);
  body.append(15, '\0');
  body.push_back('\0');  // DC: difference category 0; AC: end of block
  return body;
}

std::string TakeBuffer(unsigned char* buffer, unsigned long size) {
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return bytes;
}

constexpr int kSof0 = 0xC0;
constexpr int kSof2 = 0xC2;
constexpr int kSos = 0xDA;

// The start marker, one quantisation table of ones and the frame header, every component at
// full resolution on that table.
std::string Start(int frameMarker, int width, int height, int components) {
  std::string jpeg;
  PutMarker(jpeg, 0xD8);
  PutSegment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\1'));
  std::string frame(1, 8);
  Put16(frame, height);
  Put16(frame, width);
  frame.push_back(static_cast<char>(components));
  for (int c = 1; c <= components; ++c) frame += {static_cast<char>(c), 0x11, 0};
  PutSegment(jpeg, frameMarker, frame);
  return jpeg;
}

}  // namespace

std::string MinimalJpeg(int width, int height, int components, size_t dataBytes) {
  std::string jpeg = Start(kSof0, width, height, components);
  PutSegment(jpeg, 0xC4, OneCodeTable(0x00));
  PutSegment(jpeg, 0xC4, OneCodeTable(0x10));
  std::string scan(1, static_cast<char>(components));
  for (int c = 1; c <= components; ++c) scan += {static_cast<char>(c), 0};
  scan += {0, 63, 0};
  PutSegment(jpeg, kSos, scan);
  const uint64_t blocks = static_cast<uint64_t>((width + 7) / 8) * ((height + 7) / 8) * components;
  jpeg.append(dataBytes != std::string::npos ? dataBytes : (2 * blocks + 7) / 8, '\0');
  PutMarker(jpeg, 0xD9);
  return jpeg;
}

std::string TwoScanProgressiveJpeg(int width, int height) {
  std::string jpeg = Start(kSof2, width, height, 1);
  const uint64_t blocks = static_cast<uint64_t>((width + 7) / 8) * ((height + 7) / 8);
  // The DC scan, then the AC scan of coefficients 1 to 63: each takes 1 bit a block.
  for (const int table : {0x00, 0x10}) {
    PutSegment(jpeg, 0xC4, OneCodeTable(table));
    const bool dc = table == 0x00;
    PutSegment(jpeg, kSos, std::string{1, 1, 0, static_cast<char>(dc ? 0 : 1),
                                       static_cast<char>(dc ? 0 : 63), 0});
    jpeg.append((blocks + 7) / 8, '\0');
  }
  PutMarker(jpeg, 0xD9);
  return jpeg;
}

namespace {

// The picture's coefficients written again by libjpeg, with change() applied to the settings.
template <class Change>
std::string Transcode(const std::string& jpeg, Change change) {
  jpeg_decompress_struct in;
  jpeg_error_mgr inErrors;
  in.err = jpeg_std_error(&inErrors);
  jpeg_create_decompress(&in);
  jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&in, TRUE);
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);

  jpeg_compress_struct out;
  jpeg_error_mgr outErrors;
  out.err = jpeg_std_error(&outErrors);
  jpeg_create_compress(&out);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&out, &buffer, &size);
  jpeg_copy_critical_parameters(&in, &out);
  change(&out);
  jpeg_write_coefficients(&out, coefficients);
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);
  jpeg_finish_decompress(&in);
  jpeg_destroy_decompress(&in);
  return TakeBuffer(buffer, size);
}

}  // namespace

std::string MakeProgressive(const std::string& jpeg) {
  return Transcode(jpeg, [](jpeg_compress_struct* out) { jpeg_simple_progression(out); });
}

std::string MakeArithmetic(const std::string& jpeg) {
  return Transcode(jpeg, [](jpeg_compress_struct* out) { out->arith_code = TRUE; });
}

std::string RepeatLastScan(const std::string& jpeg, int times) {
  size_t last = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
        static_cast<unsigned char>(jpeg[i + 1]) == kSos) {
      last = i;
    }
  }
  const size_t end = jpeg.size() - 2;  // the end marker
  const std::string scan = jpeg.substr(last, end - last);
  std::string repeated = jpeg.substr(0, end);
  for (int i = 0; i < times; ++i) repeated += scan;
  return repeated + jpeg.substr(end);
}

std::string WithFrameDimensions(std::string jpeg, int width, int height) {
  // Segments from after the start marker: FF, marker, length (2, counting itself), body; a
  // frame header's body begins with the precision (1), height (2) and width (2).
  for (size_t i = 2; i + 9 < jpeg.size();) {
    const int marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (marker >= kSof0 && marker <= kSof2) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      break;
    }
    const int length =
        static_cast<unsigned char>(jpeg[i + 2]) << 8 | static_cast<unsigned char>(jpeg[i + 3]);
    i += 2 + static_cast<size_t>(length);
  }
  return jpeg;
}

std::string WithExif(const std::string& jpeg) {
  // "Exif", two zero bytes, then a little-endian TIFF header and one directory holding the
  // orientation (tag 0x112, one SHORT: 6).
  static const unsigned char kExif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
                                        1,   0,   0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0,
                                        0,   0,   0,    0};
  std::string segment;
  PutSegment(segment, 0xE1, std::string(reinterpret_cast<const char*>(kExif), sizeof(kExif)));
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string CmykJpeg(int width, int height) {
  // Four components are CMYK to a decoder; the Adobe marker says so outright (transform 0:
  // none).
  static const unsigned char kAdobe[] = {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0};
  std::string segment;
  PutSegment(segment, 0xEE, std::string(reinterpret_cast<const char*>(kAdobe), sizeof(kAdobe)));
  const std::string flat = MinimalJpeg(width, height, 4);
  return flat.substr(0, 2) + segment + flat.substr(2);
}

std::string PngSignature() {
  // The signature, then the start of an IHDR chunk of a 1 x 1 picture.
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1,
                                       8,    6,   0,   0,   0};
  return std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng));
}

}  // namespace testing_support
