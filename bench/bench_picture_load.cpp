// Loading a picture: the picture constructor of CKwSurface on a photograph's JPEG file,
// against an anchor that does the same work bare: the same file read, decoded by
// libjpeg-turbo into a block of the kind the imaging component decodes into, copied whole
// into a heap buffer and from there row by row into a block of the kind a surface holds, in
// the constructor's order, with the same allocators. The ratio to the bare decode alone (file
// read and decode) is shown beside it. Each side in turn in one process; and the first load
// in a fresh process against the anchor's, each side a fresh process. The file is of no
// numbered series, so nothing is decoded ahead beside the load.
#include <cstdlib>
#include <cstring>

#include "BareJpeg.h"
#include "BenchSupport.h"
#include "KwDirectDrawGraphics.h"
#include "core/LargeBlocks.h"

namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{480, 360}, {1600, 1200}, {4000, 3000}};
// Surface rows start 32 bytes apart.
constexpr size_t kRowAlignment = 32;

std::string Name(const Size& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The photograph under a name of no numbered series: a picture of a series starts decoding
// the next ones of it ahead on the other cores, which the check-list open measures; here the
// load is measured alone.
std::filesystem::path File(const Size& size) {
  const std::filesystem::path photo = bench::Photo(size.width, size.height, 1);
  std::filesystem::path alone = photo;
  alone.replace_filename(photo.stem().string() + "-alone.jpg");
  if (!std::filesystem::exists(alone)) std::filesystem::copy_file(photo, alone);
  return alone;
}

void Load(const CString& path) {
  bool ok = false;
  CKwSurface loaded(path, &ok);
  if (!ok) std::abort();
  benchmark::DoNotOptimize(loaded.m_pSurface);
}

void Anchor(const std::filesystem::path& file) {
  bench::FileBytes bytes;
  int width = 0;
  int height = 0;
  if (!bench::ReadBare(file, &bytes) || !bench::JpegSize(bytes, &width, &height)) std::abort();
  const size_t stride = 4 * static_cast<size_t>(width);
  const size_t decodedBytes = stride * height;
  uint8_t* decoded = platform::AllocateLargeBlock(decodedBytes).memory;
  if (decoded == nullptr || !bench::DecodeBare(bytes, decoded, stride)) std::abort();
  const size_t pitch = (stride + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  uint8_t* surface = platform::AllocateLargeBlock(pitch * height).memory;
  auto* buffer = static_cast<uint8_t*>(std::malloc(decodedBytes));
  if (surface == nullptr || buffer == nullptr) std::abort();
  std::memcpy(buffer, decoded, decodedBytes);
  platform::FreeLargeBlock(decoded, decodedBytes);
  bytes.data.reset();
  for (int row = 0; row < height; ++row) {
    std::memcpy(surface + row * pitch, buffer + row * stride, stride);
  }
  std::free(buffer);
  benchmark::DoNotOptimize(surface);
  platform::FreeLargeBlock(surface, pitch * height);
}

void BareDecode(const std::filesystem::path& file, uint8_t* pixels) {
  bench::FileBytes bytes;
  int width = 0;
  int height = 0;
  if (!bench::ReadBare(file, &bytes) || !bench::JpegSize(bytes, &width, &height) ||
      !bench::DecodeBare(bytes, pixels, 4 * static_cast<size_t>(width))) {
    std::abort();
  }
  benchmark::DoNotOptimize(pixels);
}

std::vector<bench::Case> Cases() {
  std::vector<bench::Case> cases;
  for (const Size& size : kSizes) {
    cases.push_back(bench::FirstCase("load " + Name(size), [size](bench::Stage&) {
      const CString path(bench::DevicePath(File(size)).c_str());
      return [path] { Load(path); };
    }));
    cases.push_back(bench::FirstCase("anchor " + Name(size), [size](bench::Stage&) {
      const std::filesystem::path file = File(size);
      return [file] { Anchor(file); };
    }));
  }
  return cases;
}

// The load against anchor, in turn on a stage of this process.
std::function<std::function<bench::Pair(int)>()> Against(
    const Size& size, const std::string& line,
    std::function<std::function<void()>(const std::filesystem::path&)> anchor) {
  return [=] {
    auto stage = std::make_shared<bench::Stage>();
    const CString path(bench::DevicePath(File(size)).c_str());
    return bench::TimedPairs([stage, path] { Load(path); }, anchor(File(size)), line, "");
  };
}

std::vector<bench::Comparison> Comparisons() {
  std::vector<bench::Comparison> comparisons;
  for (const Size& size : kSizes) {
    const std::string name = Name(size);
    const std::string line = "picture load " + name;
    comparisons.push_back({line, {{line, 1.1}}, Against(size, line, [](const auto& file) {
                             return [file] { Anchor(file); };
                           })});
    const std::string toDecode = line + " to the bare decode";
    comparisons.push_back(
        {toDecode, {{toDecode}}, Against(size, toDecode, [size](const auto& file) {
           const size_t bytes = 4 * static_cast<size_t>(size.width) * size.height;
           std::shared_ptr<uint8_t> pixels(platform::AllocateLargeBlock(bytes).memory,
                                           [bytes](uint8_t* p) { platform::FreeLargeBlock(p, bytes); });
           return [file, pixels] { BareDecode(file, pixels.get()); };
         })});
  }
  for (const Size& size : kSizes) {
    const std::string name = Name(size);
    const std::string line = "first picture load " + name + " in a fresh process";
    comparisons.push_back({line,
                           {{line, 1.3}},
                           [name, line] {
                             return bench::FreshPairs("first load " + name, "first anchor " + name,
                                                      line);
                           },
                           bench::kFreshPairs});
  }
  return comparisons;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(
      argc, argv,
      [] {
        for (const Size& size : kSizes) File(size);
      },
      Cases(), Comparisons());
}
