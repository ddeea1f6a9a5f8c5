// Decoding ahead of a numbered series: what the program asks for comes out as its file is now,
// whatever was decoded ahead, and nothing decoded ahead outlives its use.
#include <gtest/gtest.h>
#include <imaging.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/LargeBlocks.h"
#include "imaging/ComObject.h"
#include "imaging/DecodeAhead.h"
#include "imaging/PictureMemory.h"
#include "support/TempFolder.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::FlatJpeg;

constexpr int kSide = 16;

// A colour of its own for each picture of a series, far from the others after JPEG.
uint32_t ColourOf(int number) { return number % 2 == 0 ? 0x2040C0u + number : 0xC04020u + number; }

class DecodeAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (platform::DecodersAhead() == 0) GTEST_SKIP() << "one core: nothing is decoded ahead";
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    m_factory = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IImagingFactory, reinterpret_cast<void**>(&m_factory)));
  }
  void TearDown() override {
    if (m_factory == nullptr) return;
    m_factory->Release();
    // Stops decoding ahead, whatever still runs.
    CoUninitialize();
    EXPECT_EQ(0, platform::PicturesDecodedAhead());
    EXPECT_EQ(0u, platform::PictureMemoryHeld());
    EXPECT_EQ(0, platform::LiveComObjectCount());
    platform::KeepFreedMemory(true);
  }

  static std::string Name(int number) {
    std::string digits = std::to_string(number);
    return std::string("B").append(5 - digits.size(), '0').append(digits).append(".jpg");
  }
  void WriteSeries(int count, int side = kSide) {
    for (int i = 1; i <= count; ++i) m_folder.Write(Name(i), FlatJpeg(side, side, ColourOf(i)));
  }

  struct Loaded {
    bool ok = false;
    int width = 0;
    uint32_t centre = 0;  // RGB
  };
  // Opens and decodes the file as the program's picture constructor does.
  Loaded Load(const std::string& name) {
    Loaded loaded;
    IImage* image = nullptr;
    if (FAILED(m_factory->CreateImageFromFile(m_folder.DevicePath(name).c_str(), &image))) {
      return loaded;
    }
    IBitmapImage* bitmap = nullptr;
    if (SUCCEEDED(m_factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                   InterpolationHintDefault, &bitmap))) {
      SIZE size{};
      BitmapData data{};
      EXPECT_EQ(S_OK, bitmap->GetSize(&size));
      EXPECT_EQ(S_OK, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
      std::memcpy(&loaded.centre,
                  static_cast<const uint8_t*>(data.Scan0) + size.cy / 2 * data.Stride +
                      4 * (size.cx / 2),
                  4);
      loaded.centre &= 0xFFFFFF;
      loaded.width = size.cx;
      loaded.ok = true;
      EXPECT_EQ(S_OK, bitmap->UnlockBits(&data));
      bitmap->Release();
    }
    image->Release();
    return loaded;
  }
  // Within what JPEG leaves of a flat colour.
  static bool Near(uint32_t expected, uint32_t actual) {
    for (int shift : {0, 8, 16}) {
      const int off = static_cast<int>((expected >> shift) & 0xFF) -
                      static_cast<int>((actual >> shift) & 0xFF);
      if (off < -6 || off > 6) return false;
    }
    return true;
  }
  void ExpectPicture(const std::string& name, uint32_t colour, int width = kSide) {
    const Loaded loaded = Load(name);
    ASSERT_TRUE(loaded.ok) << name;
    EXPECT_EQ(width, loaded.width) << name;
    EXPECT_TRUE(Near(colour, loaded.centre)) << name << ": " << std::hex << loaded.centre;
  }

  testing_support::TempFolder m_folder;
  IImagingFactory* m_factory = nullptr;
};

TEST_F(DecodeAheadTest, TheNextPicturesAreDecodedAheadAndComeOutAsTheirFiles) {
  constexpr int kCount = 12;
  WriteSeries(kCount);
  const uint64_t before = platform::PicturesHandedOut();
  for (int i = 1; i <= kCount; ++i) {
    ExpectPicture(Name(i), ColourOf(i));
    platform::WaitForDecodesAhead();
    // As many as there are decoders, never past the series' last file.
    EXPECT_EQ(std::min(platform::DecodersAhead(), kCount - i), platform::PicturesDecodedAhead())
        << "after " << Name(i);
  }
  EXPECT_EQ(static_cast<uint64_t>(kCount - 1), platform::PicturesHandedOut() - before)
      << "every picture after the first from its decode ahead";
}

TEST_F(DecodeAheadTest, AWrongGuessIsLetGoAndTheAskedPictureComesOutRight) {
  WriteSeries(6);
  m_folder.Write("Klart.jpg", FlatJpeg(kSide, kSide, 0xFFFFFF));
  m_folder.Write("C00002.jpg", FlatJpeg(kSide, kSide, 0x000000));
  ExpectPicture(Name(1), ColourOf(1));
  platform::WaitForDecodesAhead();
  // A picture further on: those behind it go.
  ExpectPicture(Name(4), ColourOf(4));
  platform::WaitForDecodesAhead();
  EXPECT_EQ(std::min(platform::DecodersAhead(), 2), platform::PicturesDecodedAhead());
  // The same number of another series.
  ExpectPicture("C00002.jpg", 0x000000);
  platform::WaitForDecodesAhead();
  EXPECT_EQ(0, platform::PicturesDecodedAhead()) << "nothing of C after 2";
  // Back to the first series: its pictures are decoded again.
  ExpectPicture(Name(5), ColourOf(5));
  platform::WaitForDecodesAhead();
  EXPECT_EQ(1, platform::PicturesDecodedAhead());
  // The series ends with a picture of none.
  ExpectPicture("Klart.jpg", 0xFFFFFF);
  EXPECT_EQ(0, platform::PicturesDecodedAhead());
  EXPECT_EQ(0u, platform::PictureMemoryHeld());
}

TEST_F(DecodeAheadTest, ANumberFoundMissingIsNotTriedAgainUntilItIsAskedFor) {
  if (platform::DecodersAhead() < 2) GTEST_SKIP() << "one decoder: only the next is tried";
  WriteSeries(2);
  ExpectPicture(Name(1), ColourOf(1));
  platform::WaitForDecodesAhead();
  ASSERT_EQ(1, platform::PicturesDecodedAhead());
  // Number 3 comes after the decodes ahead found it missing.
  m_folder.Write(Name(3), FlatJpeg(kSide, kSide, ColourOf(3)));
  ExpectPicture(Name(1), ColourOf(1));
  platform::WaitForDecodesAhead();
  EXPECT_EQ(1, platform::PicturesDecodedAhead()) << "only number 2";
  ExpectPicture(Name(2), ColourOf(2));
  ExpectPicture(Name(3), ColourOf(3));
}

TEST_F(DecodeAheadTest, WhatPicturesOfNoSeriesFreeAfterASeriesIsNotKept) {
  // Pictures whose pixels are large blocks (LargeBlocks.h).
  constexpr int kLarge = 1024;
  WriteSeries(2, kLarge);
  m_folder.Write("Klart.jpg", FlatJpeg(kLarge, kLarge, 0xFFFFFF));
  ExpectPicture(Name(1), ColourOf(1), kLarge);
  platform::WaitForDecodesAhead();
  ExpectPicture(Name(2), ColourOf(2), kLarge);
  EXPECT_GT(platform::KeptLargeBlockBytes(), 0u) << "a series loads: kept for its next";
  ExpectPicture("Klart.jpg", 0xFFFFFF, kLarge);
  EXPECT_EQ(0u, platform::KeptLargeBlockBytes());
  ExpectPicture(Name(1), ColourOf(1), kLarge);
  EXPECT_GT(platform::KeptLargeBlockBytes(), 0u) << "a series again";
}

TEST_F(DecodeAheadTest, AFileChangedAfterItsDecodeAheadIsDecodedAgain) {
  struct Case {
    const char* name;
    int side;  // of the new picture
    bool later;  // modified a second later as well
  };
  for (const Case& c : {Case{"another size", kSide + 8, false},
                        Case{"the same size, modified later", kSide, true}}) {
    SCOPED_TRACE(c.name);
    WriteSeries(3);
    ExpectPicture(Name(1), ColourOf(1));
    platform::WaitForDecodesAhead();
    ASSERT_GE(platform::PicturesDecodedAhead(), 1);
    const std::filesystem::path changed = m_folder.Write(Name(2), FlatJpeg(c.side, c.side, 0x000000));
    if (c.later) {
      std::filesystem::last_write_time(
          changed, std::filesystem::last_write_time(changed) + std::chrono::seconds(1));
    }
    const uint64_t before = platform::PicturesHandedOut();
    ExpectPicture(Name(2), 0x000000, c.side);
    EXPECT_EQ(before, platform::PicturesHandedOut());
    platform::StopDecodingAhead();
  }
}

TEST_F(DecodeAheadTest, AFileGoneAfterItsDecodeAheadIsNotThere) {
  WriteSeries(3);
  ExpectPicture(Name(1), ColourOf(1));
  platform::WaitForDecodesAhead();
  std::filesystem::remove(m_folder.Path() / Name(2));
  EXPECT_FALSE(Load(Name(2)).ok);
}

TEST_F(DecodeAheadTest, TheMemoryStatusDoesNotCountDecodesAhead) {
  // The program holds no picture: whatever is decoded ahead, all of the bound is left.
  WriteSeries(4);
  ExpectPicture(Name(1), ColourOf(1));
  platform::WaitForDecodesAhead();
  ASSERT_GT(platform::PictureMemoryHeld(), 0u);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatus(&memory);
  EXPECT_EQ(memory.dwTotalPhys, memory.dwAvailPhys);
  EXPECT_GE(platform::PicturesDecodedAhead(), 1) << "the status lets them be";
}

TEST_F(DecodeAheadTest, StoppingWhileDecodesRunWaitsForThemAndKeepsNothing) {
  // Pictures large enough that their decodes are still running when the stop comes.
  constexpr int kLarge = 1024;
  WriteSeries(8, kLarge);
  for (int round = 0; round < 3; ++round) {
    ExpectPicture(Name(1), ColourOf(1), kLarge);
    platform::StopDecodingAhead();
    EXPECT_EQ(0, platform::PicturesDecodedAhead());
    EXPECT_EQ(0u, platform::PictureMemoryHeld());
  }
  // Decoding ahead starts again with the next ask, and the last one is stopped by the end of
  // COM on this thread.
  ExpectPicture(Name(2), ColourOf(2), kLarge);
}

}  // namespace
