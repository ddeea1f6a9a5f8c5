/*
 * Makes benchmark fixtures on demand in a shared folder named by an environment setting: synthetic
 * JPEG photographs, activity folders of pictures with a sound and a caption beside each, and an
 * application folder. Files already present are reused, and each write goes to a .partial file
 * renamed into place, so a path that exists holds a whole file. FixtureFolder makes a temporary
 * folder and exports the setting only when none was given, so child processes reach the same
 * folder through FixturePath.
 */
#include "Fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/Paths.h"
#include "support/WavWriter.h"
#include "support/jpeg/JpegWriter.h"

namespace bench {
namespace {

constexpr const char* kFolderSetting = "VANDREL_BENCH_FIXTURES";
// Part of every file name: a changed generator makes new files instead of reading old ones.
constexpr int kGeneratorVersion = 1;
constexpr int kSoundRate = 11025;

// A pure bit mix: nearby inputs give unrelated outputs, and the same input always gives the same
// output, which keeps every generated picture reproducible.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Smooth noise in 0 .. 1 over cells of cell x cell pixels.
double ValueNoise(int x, int y, int cell, uint32_t seed) {
  // Integer division picks the cell; corner values are hashed from corner coordinates and the
  // seed, so neighbouring cells share corners and the noise is continuous across cell edges.
  const int cx = x / cell;
  const int cy = y / cell;
  const auto corner = [seed](int a, int b) {
    return (Hash(static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 seed) &
            0xFFFF) /
           65535.0;
  };
  double fx = static_cast<double>(x % cell) / cell;
  double fy = static_cast<double>(y % cell) / cell;
  // The position in the cell, 0 .. 1, is eased with 3f² − 2f³ so the blend shows no crease at cell
  // edges: 0.5 stays 0.5 and 0.25 becomes 0.15625.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const double top = corner(cx, cy) * (1 - fx) + corner(cx + 1, cy) * fx;
  const double bottom = corner(cx, cy + 1) * (1 - fx) + corner(cx + 1, cy + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

std::string PhotoBytes(int width, int height, int seed) {
  // Feature sizes scale with the width against 1600 pixels and are floored at 1; at width 800 the
  // large cell is 100 pixels, the middle 20 and the tile 22.
  const double scale = width / 1600.0;
  const int large = std::max(1, static_cast<int>(200 * scale));
  const int middle = std::max(1, static_cast<int>(40 * scale));
  const int tile = std::max(1, static_cast<int>(45 * scale));
  const auto s = static_cast<uint32_t>(seed) * 101u;
  return testing_support::EncodeCameraJpeg(width, height, [=](int x, int y) {
    // Patches of fine texture, as leaves, fabric or hair give.
    const bool textured = ValueNoise(x, y, large, s + 9) > 0.6;
    const double texture = textured ? (ValueNoise(x, y, 3, s + 10) - 0.5) * 140 : 0;
    // Hard-edged darker tiles.
    const bool tiled = ((x / tile) + (y / (tile + 7))) % 5 == 0;
    // Per-pixel grain in -16 .. 15, from the low five bits of a hash.
    const double grain = static_cast<int>(Hash(static_cast<uint32_t>(x) * 2654435761u +
                                               static_cast<uint32_t>(y) * 40503u + s) &
                                          31) -
                         16;
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
      const uint32_t cs = s + static_cast<uint32_t>(c) * 7;
      double v =
          255 * (0.55 * ValueNoise(x, y, large, cs + 1) + 0.3 * ValueNoise(x, y, middle, cs + 2) +
                 0.15 * ValueNoise(x, y, 6, cs + 3));
      if (tiled) v *= 0.55 + 0.1 * c;
      v += texture + grain +
           static_cast<int>(Hash(static_cast<uint32_t>(x) * 31u +
                                 static_cast<uint32_t>(y) * 1000003u + static_cast<uint32_t>(c) +
                                 s) &
                            15) -
           8;
      // Each channel is clamped to a byte and shifted in, so the first channel ends in bits 16 ..
      // 23 and the last in the low byte.
      rgb = rgb << 8 | static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
    }
    return rgb;
  });
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Since the file only appears under its final name once written, Photo and Activity can use
  // exists as the test for a finished file.
  const std::filesystem::path partial = path.string() + ".partial";
  std::ofstream(partial, std::ios::binary) << bytes;
  std::filesystem::rename(partial, path);
}

std::string Wav(int milliseconds) {
  return testing_support::MakeWav(testing_support::WavEncoding::Pcm16, kSoundRate, 1, milliseconds);
}

}  // namespace

std::filesystem::path FixturePath() {
  const char* folder = std::getenv(kFolderSetting);
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

FixtureFolder::FixtureFolder() {
  if (!FixturePath().empty()) return;
  m_made = std::filesystem::temp_directory_path() / ("vandrel-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(m_made);
  // Exported so processes started later, which inherit the environment, find this same folder.
  setenv(kFolderSetting, m_made.c_str(), 1);
}

FixtureFolder::~FixtureFolder() {
  // Only a folder this object made is removed; a given folder is kept for later runs.
  if (m_made.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_made, ignored);
  unsetenv(kFolderSetting);
}

std::filesystem::path Photo(int width, int height, int seed) {
  char name[96];
  std::snprintf(name, sizeof(name), "photos/v%d-%dx%d-%d.jpg", kGeneratorVersion, width, height,
                seed);
  const std::filesystem::path path = FixturePath() / name;
  if (!std::filesystem::exists(path)) WriteFile(path, PhotoBytes(width, height, seed));
  return path;
}

std::filesystem::path Activity(const std::string& name, int steps, int width, int height,
                               int doneSoundMs) {
  char version[16];
  std::snprintf(version, sizeof(version), "v%d-", kGeneratorVersion);
  const std::filesystem::path folder = FixturePath() / (version + name);
  const auto picture = [&](const std::filesystem::path& jpeg, int seed, int soundMs,
                           const std::string& caption) {
    // The JPEG is copied last, so its presence means its sound and caption were written too, and
    // an existing picture skips all three.
    if (std::filesystem::exists(jpeg)) return;
    std::filesystem::path beside = jpeg;
    // replace_extension changes beside in place, giving first the .wav and then the .txt name next
    // to the picture.
    WriteFile(beside.replace_extension(".wav"), Wav(soundMs));
    WriteFile(beside.replace_extension(".txt"), caption);
    std::filesystem::copy_file(Photo(width, height, seed), jpeg);
  };
  for (int i = 1; i <= steps; ++i) {
    picture(StepPicture(folder, i), i, kStepSoundMs, "Steg " + std::to_string(i));
  }
  picture(DonePicture(folder), 0, doneSoundMs, "Klart!");
  return folder;
}

std::filesystem::path StepPicture(const std::filesystem::path& activity, int step) {
  char name[16];
  std::snprintf(name, sizeof(name), "B%05d.jpg", step);
  return activity / name;
}

std::filesystem::path DonePicture(const std::filesystem::path& activity) {
  return activity / "Klart.jpg";
}

std::filesystem::path AppFolder() {
  const std::filesystem::path folder = FixturePath() / "app";
  // ding.wav is written after setup.txt, so its presence marks the folder as complete.
  if (!std::filesystem::exists(folder / "ding.wav")) {
    WriteFile(folder / "setup.txt", "#USERCHOICES\r\nAnna\r\n");
    WriteFile(folder / "ding.wav", Wav(300));
  }
  return folder;
}

std::u16string DevicePath(const std::filesystem::path& path) {
  std::u16string device = platform::DevicePathFromHost(path.string());
  // A folder gets one trailing backslash, unless the converted path already ends in one.
  if (std::filesystem::is_directory(path) && (device.empty() || device.back() != u'\\')) {
    device += u'\\';
  }
  return device;
}

}  // namespace bench
