#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ReferencePicture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::MatchesPicture;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

class ReferencePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_reference.assign(kWidth * kHeight, 0x336699);
    for (int x = 10; x < 30; ++x) m_reference[15 * kWidth + x] = 0x010101;
    ASSERT_TRUE(testing_support::WritePng(Reference(), kWidth, kHeight, m_reference));
  }
  std::filesystem::path Reference() const { return m_folder.Path() / "references" / "screen.png"; }
  std::filesystem::path Output(const char* file) const { return m_folder.Path() / "out" / file; }
  ::testing::AssertionResult Compare(const std::vector<uint32_t>& pixels) const {
    return MatchesPicture(Reference(), m_folder.Path() / "out", "screen", kWidth, kHeight,
                          pixels);
  }

  testing_support::TempFolder m_folder;
  std::vector<uint32_t> m_reference;
};

TEST_F(ReferencePictureTest, PicturesWithinTheToleranceMatchAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    int changed;     // pixels changed, from the first
    uint32_t delta;  // added to each channel
  };
  for (const Case& c : {Case{"the same", 0, 0}, Case{"every pixel a little off", 1200, 0x030303},
                        Case{"two text edges", 2, 0x606060}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels = m_reference;
    for (int i = 0; i < c.changed; ++i) pixels[i] += c.delta;
    EXPECT_TRUE(Compare(pixels));
    EXPECT_FALSE(std::filesystem::exists(Output("screen.actual.png")));
  }
}

TEST_F(ReferencePictureTest, DifferencesFailAndLeaveTheActualPictureAndTheDifference) {
  struct Case {
    const char* name;
    int changed;
    uint32_t delta;
  };
  // 1200 pixels allow 2 text edges.
  for (const Case& c : {Case{"one pixel of another colour", 1, 0x707070},
                        Case{"more text edges than allowed", 3, 0x040404}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels = m_reference;
    for (int i = 0; i < c.changed; ++i) pixels[i] += c.delta;
    const ::testing::AssertionResult result = Compare(pixels);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("(0, 0)"));
    EXPECT_TRUE(std::filesystem::exists(Output("screen.actual.png")));
    EXPECT_TRUE(std::filesystem::exists(Output("screen.diff.png")));
  }
}

TEST_F(ReferencePictureTest, AMissingOrDifferentlySizedReferenceFails) {
  std::filesystem::remove(Reference());
  EXPECT_FALSE(Compare(m_reference));
  EXPECT_TRUE(std::filesystem::exists(Output("screen.actual.png")));
  ASSERT_TRUE(testing_support::WritePng(Reference(), kWidth, kHeight - 1,
                                        std::vector<uint32_t>(kWidth * (kHeight - 1), 0)));
  EXPECT_FALSE(Compare(m_reference));
}

}  // namespace
