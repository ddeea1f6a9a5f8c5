#pragma once
// Whole-screen checks against the reference pictures kept in tests/reference/<name>.png.
//
// A missing reference fails. A picture that differs fails and leaves the actual picture
// (<name>.actual.png) and a difference image (<name>.diff.png) in the build tree's
// tests/reference-output/, and says where; scripts/accept-references copies actual pictures
// over the references, only when asked to.
//
// Tolerance: every channel of every pixel within kChannelTolerance of the reference, except
// that up to kTextEdgeShare of the pixels may be off by up to kTextEdgeTolerance (the
// antialiased edges of text, which may shift a little with the FreeType release). A glyph,
// a frame or a fill that moved or changed colour is far outside both.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr int kChannelTolerance = 3;
inline constexpr int kTextEdgeTolerance = 96;
inline constexpr double kTextEdgeShare = 0.002;

// pixels: width x height words 0x00RRGGBB, row after row, against tests/reference/<name>.png.
::testing::AssertionResult MatchesReference(const std::string& name, int width, int height,
                                            const std::vector<uint32_t>& pixels);

// Whether pixels are within that tolerance of tests/reference/<name>.png, leaving nothing and
// saying nothing: for a test that waits until a screen shows the picture.
bool LooksLikeReference(const std::string& name, int width, int height,
                        const std::vector<uint32_t>& pixels);

// The same against the picture at reference, writing what a failure leaves into output.
::testing::AssertionResult MatchesPicture(const std::filesystem::path& reference,
                                          const std::filesystem::path& output,
                                          const std::string& name, int width, int height,
                                          const std::vector<uint32_t>& pixels);

// A PNG file's pixels as 0x00RRGGBB words, row after row; false when it cannot be read.
bool ReadPng(const std::filesystem::path& path, int* width, int* height,
             std::vector<uint32_t>* pixels);

// Writes pixels (as above) as a PNG file, making its folder; false when that fails.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& pixels);

}  // namespace testing_support
