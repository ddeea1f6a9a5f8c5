/*
 * Exercises the imaging factory's COM path from start to end. Each fixture test initialises COM
 * for its thread, asks the factory to open a JPEG written into a temporary folder, decodes it into
 * a 32-bit ARGB bitmap and checks its size, pixels and failures. Load bundles that open, decode
 * and read-corners path and records each stage's HRESULT, so table-driven cases can say which
 * stage must fail. The cases cover locking, the picture memory account, file and decode-work
 * bounds, scaling of large pictures, and files that are broken, hostile or not files at all.
 * TearDown requires every COM object to be released, so each test must release all it creates.
 */
#include <gtest/gtest.h>
#include <imaging.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "imaging/ComObject.h"
#include "imaging/PictureLimits.h"
#include "imaging/PictureMemory.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "support/jpeg/HostileJpeg.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::CmykJpeg;
using testing_support::EncodeCameraJpeg;
using testing_support::EncodeJpeg;
using testing_support::FlatJpeg;
using testing_support::MinimalJpeg;
using testing_support::MakeArithmetic;
using testing_support::MakeProgressive;
using testing_support::PngSignature;
using testing_support::RepeatLastScan;
using testing_support::TempFolder;
using testing_support::WithExif;
using testing_support::WithFrameDimensions;

// Four flat quadrants: red, green, blue, white.
uint32_t Quadrants(int x, int y, int width, int height) {
  // Right and bottom halves start at the integer half, so for width 37, columns 0 to 17 are left
  // and 18 to 36 are right.
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  // Colours are 0xRRGGBB: red top left, green top right, blue bottom left and white bottom right;
  // the checks read the low byte as blue.
  if (!right && !bottom) return 0xFF0000;
  if (right && !bottom) return 0x00FF00;
  if (!right) return 0x0000FF;
  return 0xFFFFFF;
}

class ImagingTest : public ::testing::Test {
 protected:
  // Each test runs with COM initialised multithreaded on its own thread; as ComTest shows, the
  // factory cannot be created without it.
  void SetUp() override { ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
  // Uninitialising first and then requiring zero live COM objects makes any reference a test
  // forgets to release fail that test.
  void TearDown() override {
    CoUninitialize();
    EXPECT_EQ(0, platform::LiveComObjectCount());
  }

  // Returns a new factory reference that the caller must release.
  IImagingFactory* Factory() {
    IImagingFactory* factory = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IImagingFactory, reinterpret_cast<void**>(&factory)));
    return factory;
  }

  // Both HRESULTs start as E_FAIL, so a stage that never ran reads as failed.
  struct Loaded {
    HRESULT opened = E_FAIL;
    HRESULT decoded = E_FAIL;  // when it opened
    SIZE size{};               // when it decoded
    // BGRA words at the top left, top right, bottom left and bottom right
    std::vector<uint32_t> corners;
  };

  // The result of opening the file and, when that worked, of decoding it.
  Loaded Load(const std::u16string& path) {
    Loaded loaded;
    IImagingFactory* factory = Factory();
    IImage* image = nullptr;
    loaded.opened = factory->CreateImageFromFile(path.c_str(), &image);
    if (SUCCEEDED(loaded.opened)) {
      IBitmapImage* bitmap = nullptr;
      loaded.decoded = factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                      InterpolationHintDefault, &bitmap);
      if (SUCCEEDED(loaded.decoded)) {
        EXPECT_EQ(S_OK, bitmap->GetSize(&loaded.size));
        BitmapData data{};
        EXPECT_EQ(S_OK, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
        // Corners are read in the order top left, top right, bottom left, bottom right; for a 37 ×
        // 21 picture the last is (36, 20). Each word is copied from Scan0 + y × Stride + 4 × x,
        // and the tests treat its top byte as alpha.
        for (const auto& [x, y] : {std::pair<LONG, LONG>{0, 0},
                                   {loaded.size.cx - 1, 0},
                                   {0, loaded.size.cy - 1},
                                   {loaded.size.cx - 1, loaded.size.cy - 1}}) {
          uint32_t word;
          std::memcpy(&word, static_cast<const uint8_t*>(data.Scan0) + y * data.Stride + 4 * x, 4);
          loaded.corners.push_back(word);
        }
        // The lock must end before the bitmap is released, and another lock on this bitmap fails
        // while this one is held.
        EXPECT_EQ(S_OK, bitmap->UnlockBits(&data));
        bitmap->Release();
      }
      image->Release();
    } else {
      // A failed open must leave the out pointer null rather than pointing at a half-made image.
      EXPECT_EQ(nullptr, image);
    }
    factory->Release();
    return loaded;
  }
  Loaded Load(const std::string& name, const std::string& bytes) {
    m_folder.Write(name, bytes);
    return Load(m_folder.DevicePath(name));
  }

  TempFolder m_folder;
};

// Runs without the fixture, so it controls COM initialisation itself.
TEST(ComTest, CreatingNeedsComOnTheThread) {
  void* object = nullptr;
  EXPECT_EQ(CO_E_NOTINITIALIZED,
            CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IImagingFactory, &object));
  EXPECT_EQ(nullptr, object);

  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  // A repeat initialisation in the same mode gives S_FALSE and still counts, while one in another
  // mode is refused with RPC_E_CHANGED_MODE; that is why two CoUninitialize calls at the end bring
  // the thread back to uninitialised.
  EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

  // Another thread has its own state.
  HRESULT elsewhere = S_OK;
  std::thread other([&] {
    void* unused = nullptr;
    elsewhere = CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IImagingFactory, &unused);
  });
  other.join();
  EXPECT_EQ(CO_E_NOTINITIALIZED, elsewhere);

  // Passing the interface ID where a class ID belongs finds no registered class.
  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            CoCreateInstance(IID_IImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IImagingFactory, &object));
  // The factory object does not hand out IImage, so asking for it fails with E_NOINTERFACE.
  EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IImage, &object));
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IImagingFactory, &object));
  // The live count follows each created object until its last Release.
  EXPECT_EQ(1, platform::LiveComObjectCount());
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(0, platform::LiveComObjectCount());

  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CO_E_NOTINITIALIZED,
            CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IImagingFactory, &object));
}

TEST_F(ImagingTest, DecodesIntoArgbOfThePicturesOwnSize) {
  struct Case {
    int width;
    int height;
    bool grayscale;
  };
  // 37 × 21 has odd sides, so the halves and the edge band are uneven; the grey case encodes the
  // picture as grayscale.
  for (const Case& c : {Case{37, 21, false}, Case{64, 48, false}, Case{16, 9, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    m_folder.Write("Pic.JPG", EncodeJpeg(
                                  c.width, c.height,
                                  [&](int x, int y) { return Quadrants(x, y, c.width, c.height); },
                                  c.grayscale));
    IImagingFactory* factory = Factory();
    IImage* image = nullptr;
    // The device's file system ignores letter case.
    ASSERT_EQ(S_OK, factory->CreateImageFromFile(m_folder.DevicePath("pic.jpg").c_str(), &image));
    IBitmapImage* bitmap = nullptr;
    // A width and height of 0 ask for the picture's own size.
    ASSERT_EQ(S_OK, factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                   InterpolationHintDefault, &bitmap));
    SIZE size{};
    ASSERT_EQ(S_OK, bitmap->GetSize(&size));
    EXPECT_EQ(c.width, size.cx);
    EXPECT_EQ(c.height, size.cy);
    PixelFormatID format = 0;
    ASSERT_EQ(S_OK, bitmap->GetPixelFormatID(&format));
    EXPECT_EQ(PixelFormat32bppARGB, format);

    BitmapData data{};
    ASSERT_EQ(S_OK, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
    EXPECT_EQ(static_cast<UINT>(c.width), data.Width);
    EXPECT_EQ(static_cast<UINT>(c.height), data.Height);
    // Rows are packed with no padding: 37 pixels give a stride of 148 bytes.
    EXPECT_EQ(4 * c.width, data.Stride);
    BitmapData again{};
    // A second lock while the first is held must fail.
    EXPECT_FALSE(
        SUCCEEDED(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &again)));
    for (int y = 0; y < c.height; ++y) {
      const auto* row = static_cast<const uint8_t*>(data.Scan0) + y * data.Stride;
      for (int x = 0; x < c.width; ++x) {
        const uint8_t* pixel = row + 4 * x;
        ASSERT_EQ(255, pixel[3]) << x << "," << y;
        // Away from the quadrant edges, where the codec blurs, colours hold within a few steps.
        const bool nearEdge = std::abs(2 * x - c.width) < 6 || std::abs(2 * y - c.height) < 6;
        // |2x − width| < 6 marks columns within 3 of the centre line; for width 37 that is x = 16
        // to 21.
        if (nearEdge) continue;
        uint32_t expected = Quadrants(x, y, c.width, c.height);
        // A grey picture is expected at the blue byte's level in all three channels: the blue
        // quadrant 0x0000FF becomes 0xFFFFFF, and red or green become black.
        if (c.grayscale) expected = (expected & 0xFF) * 0x010101;
        // pixel[0] is blue, [1] green, [2] red and [3] alpha.
        ASSERT_NEAR(static_cast<int>(expected & 0xFF), pixel[0], 4) << x << "," << y;
        ASSERT_NEAR(static_cast<int>((expected >> 8) & 0xFF), pixel[1], 4) << x << "," << y;
        ASSERT_NEAR(static_cast<int>(expected >> 16), pixel[2], 4) << x << "," << y;
      }
    }
    EXPECT_EQ(S_OK, bitmap->UnlockBits(&data));
    // Unlocking a bitmap that is no longer locked fails.
    EXPECT_FALSE(SUCCEEDED(bitmap->UnlockBits(&data)));
    bitmap->Release();
    image->Release();
    factory->Release();
  }
}

TEST_F(ImagingTest, PicturesOneAfterAnotherEachHoldTheirOwnPixels) {
  // Decoded pictures of 2 MiB and more live in memory that the last one freed, when it has
  // their size; smaller ones on the heap. Each must come out whole, in its own colours.
  struct Case {
    int width;
    int height;
    uint32_t colour;
  };
  // 1024 × 768 × 4 bytes is 3 MiB and 800 × 700 × 4 is 2,240,000 bytes, both over 2 MiB but of
  // different sizes; 40 × 30 is 4,800 bytes. The order puts same-sized, other-sized and small
  // pictures between big ones, so memory a picture reuses must come out fully in the new colour.
  for (const Case& c : {Case{1024, 768, 0xFF0000u}, Case{1024, 768, 0x0000FFu},
                        Case{800, 700, 0x00FF00u}, Case{1024, 768, 0xFFFFFFu},
                        Case{40, 30, 0x808080u}, Case{1024, 768, 0x000000u}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const Loaded loaded = Load("Photo.jpg", FlatJpeg(c.width, c.height, c.colour));
    ASSERT_EQ(S_OK, loaded.decoded);
    EXPECT_EQ(c.width, loaded.size.cx);
    EXPECT_EQ(c.height, loaded.size.cy);
    for (uint32_t corner : loaded.corners) {
      for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(static_cast<int>((c.colour >> shift) & 0xFF),
                    static_cast<int>((corner >> shift) & 0xFF), 4);
      }
      // Every decoded pixel is opaque.
      EXPECT_EQ(0xFFu, corner >> 24);
    }
  }
}

TEST_F(ImagingTest, LocksARectangleOfTheBitmap) {
  m_folder.Write("a.jpg", EncodeJpeg(32, 16, [](int, int) { return 0x808080u; }));
  IImagingFactory* factory = Factory();
  IImage* image = nullptr;
  ASSERT_EQ(S_OK, factory->CreateImageFromFile(m_folder.DevicePath("a.jpg").c_str(), &image));
  IBitmapImage* bitmap = nullptr;
  // Here the requested size equals the picture's own size, 32 × 16.
  ASSERT_EQ(S_OK, factory->CreateBitmapFromImage(image, 32, 16, PixelFormat32bppARGB,
                                                 InterpolationHintDefault, &bitmap));
  BitmapData whole{};
  // Locking the whole bitmap first gives the base address and stride that the part is measured
  // against; it is unlocked before the next lock because locks do not nest.
  ASSERT_EQ(S_OK, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &whole));
  ASSERT_EQ(S_OK, bitmap->UnlockBits(&whole));
  // Left and top are inclusive, right and bottom exclusive: 10 − 3 = 7 columns and 5 − 2 = 3 rows,
  // starting 2 rows and 12 bytes into the whole bitmap.
  const RECT part{3, 2, 10, 5};
  BitmapData data{};
  ASSERT_EQ(S_OK, bitmap->LockBits(&part, ImageLockModeRead, PixelFormat32bppARGB, &data));
  EXPECT_EQ(7u, data.Width);
  EXPECT_EQ(3u, data.Height);
  EXPECT_EQ(static_cast<uint8_t*>(whole.Scan0) + 2 * whole.Stride + 3 * 4, data.Scan0);
  ASSERT_EQ(S_OK, bitmap->UnlockBits(&data));
  // The right edge of 33 passes the width of 32, so the rectangle is refused.
  const RECT outside{30, 0, 33, 1};
  EXPECT_EQ(E_INVALIDARG,
            bitmap->LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data));
  // A pixel format other than 32bpp ARGB is refused with E_INVALIDARG.
  EXPECT_EQ(E_INVALIDARG, bitmap->LockBits(nullptr, ImageLockModeRead, 0x21005, &data));
  bitmap->Release();
  image->Release();
  factory->Release();
}

TEST_F(ImagingTest, BadFilesFailToLoad) {
  // Enough picture data that a cut three quarters in lies well behind the header.
  const std::string good =
      EncodeJpeg(128, 96, [](int x, int y) { return static_cast<uint32_t>(x * 0x020000 + y); });
  m_folder.Write("empty.jpg", "");
  m_folder.Write("text.jpg", "these are not the pixels you are looking for");
  // Three quarters of the file keeps the header, so this one opens and fails only in decoding.
  m_folder.Write("cut.jpg", good.substr(0, good.size() * 3 / 4));
  // 30 bytes stop inside the header, so opening fails.
  m_folder.Write("header.jpg", good.substr(0, 30));
  // Claims a 5000 × 4000 frame over the data of 128 × 96.
  m_folder.Write("huge.jpg", testing_support::WithFrameSize(good, 5000, 4000));
  // Writing a file under folder.jpg makes folder.jpg a folder, which must not open as a picture.
  m_folder.Write("folder.jpg/inside", "x");
  m_folder.Write("good.jpg", good);
  // A good picture with a tail of zeros that the decoder never reads still loads, but not
  // once the file is over the bound. The tails take no room on the disk.
  for (const auto& [name, size] : {std::pair<const char*, size_t>{"tailed.jpg", good.size() + 4096},
                                   {"over.jpg", platform::kMaxPictureFileBytes + 1}}) {
    m_folder.Write(name, good);
    // resize_file pads the good data with zeros up to the size, so over.jpg holds a decodable
    // picture and fails on its size alone.
    std::filesystem::resize_file(m_folder.Path() / name, size);
  }

  struct Case {
    const char* name;
    bool opens;
  };
  // No case here decodes; only cut.jpg gets past opening.
  for (const Case& c : {Case{"missing.jpg", false}, Case{"empty.jpg", false},
                        Case{"text.jpg", false}, Case{"header.jpg", false}, Case{"huge.jpg", false},
                        Case{"folder.jpg", false}, Case{"over.jpg", false},
                        Case{"cut.jpg", true}}) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load(m_folder.DevicePath(c.name));
    EXPECT_EQ(c.opens, SUCCEEDED(loaded.opened));
    EXPECT_FALSE(SUCCEEDED(loaded.decoded));
  }
  // The good file and its zero-tailed copy must both decode, so the failures above come from the
  // damage and not from the loader.
  EXPECT_TRUE(SUCCEEDED(Load(m_folder.DevicePath("good.jpg")).decoded));
  EXPECT_TRUE(SUCCEEDED(Load(m_folder.DevicePath("tailed.jpg")).decoded));
}

// A decoded bitmap holds its pixels from the account of what pictures hold; one that does not
// fit within the bound is not decoded.
TEST_F(ImagingTest, ABitmapHoldsItsPixelsFromTheAccountWhileItLives) {
  m_folder.Write("step.jpg", FlatJpeg(40, 30, 0x40A040));
  IImagingFactory* factory = Factory();
  IImage* image = nullptr;
  ASSERT_EQ(S_OK, factory->CreateImageFromFile(m_folder.DevicePath("step.jpg").c_str(), &image));
  // Read after opening, so the difference counts only the decoded pixels: 4 × 40 × 30 = 4,800
  // bytes.
  const uint64_t before = platform::PictureMemoryHeld();
  IBitmapImage* bitmap = nullptr;
  ASSERT_EQ(S_OK, factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                 InterpolationHintDefault, &bitmap));
  EXPECT_EQ(before + 4 * 40 * 30, platform::PictureMemoryHeld());
  // The bound is 1 byte short of two bitmaps, before + 9,599, so a second 4,800-byte decode must
  // be refused while the first lives.
  platform::SetPictureMemoryLimit(before + 4 * 40 * 30 + 4 * 40 * 30 - 1);
  IBitmapImage* second = nullptr;
  EXPECT_EQ(E_OUTOFMEMORY, factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                          InterpolationHintDefault, &second));
  // A refused decode leaves its out pointer null.
  EXPECT_EQ(nullptr, second);
  bitmap->Release();
  // Releasing the bitmap gives its bytes back to the account, so the same decode then fits.
  EXPECT_EQ(before, platform::PictureMemoryHeld());
  ASSERT_EQ(S_OK, factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                 InterpolationHintDefault, &second));
  second->Release();
  // 0 puts the bound back to its default for later tests.
  platform::SetPictureMemoryLimit(0);
  image->Release();
  factory->Release();
}

// None of them holds the caller up: a pipe is never opened to wait for a writer.
TEST_F(ImagingTest, WhatIsNoFileFailsToOpen) {
  // Each kind of special file is made under the same name and must fail at opening, not later.
  for (const testing_support::SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    testing_support::MakeSpecialFile(kind, m_folder.Path() / "Klart.jpg");
    EXPECT_FALSE(SUCCEEDED(Load(m_folder.DevicePath("Klart.jpg")).opened));
  }
}

TEST_F(ImagingTest, KindsOfFilesFromPhonesAndEditors) {
  const std::string photo = EncodeCameraJpeg(64, 48, [](int x, int y) {
    return static_cast<uint32_t>(x * 0x030000 + y * 0x000500 + 0x40);
  });
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  // Every case is written under the same .jpg name, so the file's content, not its extension,
  // decides whether it loads: PNG bytes named .jpg do not.
  for (const Case& c : {Case{"exif", WithExif(photo), true},
                        Case{"progressive", MakeProgressive(photo), true},
                        Case{"arithmetic coding", MakeArithmetic(photo), true},
                        Case{"grey progressive", MakeProgressive(MinimalJpeg(40, 30)), true},
                        // Colours of print: not offered.
                        Case{"cmyk", CmykJpeg(16, 16), false},
                        Case{"png", PngSignature(), false}}) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load("picture.jpg", c.bytes);
    // A case counts as loaded only when both opening and decoding succeed.
    EXPECT_EQ(c.loads, SUCCEEDED(loaded.opened) && SUCCEEDED(loaded.decoded));
  }
}

TEST_F(ImagingTest, ProgressiveFilesOfTooManyScansFailLikeBrokenOnes) {
  // A full-size progressive camera picture keeps the usual scan count and must decode.
  const std::string camera = MakeProgressive(EncodeCameraJpeg(
      1600, 1200, [](int x, int y) { return static_cast<uint32_t>((x ^ y) * 0x010101); }));
  // Flat, so that a repeated scan decodes as the first one did.
  const std::string small = MakeProgressive(MinimalJpeg(64, 48, 3));
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  // libjpeg's progression for colour is 10 scans; 100 are allowed.
  for (const Case& c : {Case{"a camera's 10 scans", camera, true},
                        Case{"100 scans", RepeatLastScan(small, 90), true},
                        Case{"101 scans", RepeatLastScan(small, 91), false},
                        Case{"2010 scans", RepeatLastScan(small, 2000), false}}) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load("scans.jpg", c.bytes);
    EXPECT_TRUE(SUCCEEDED(loaded.opened));
    EXPECT_EQ(c.loads, SUCCEEDED(loaded.decoded));
  }
}

TEST_F(ImagingTest, DecodeWorkIsBoundedOverAllScans) {
  // 4096 x 4096 grey is 262,144 blocks a scan; 32 scans of them reach the bound of 8 Mi
  // blocks decoded.
  const std::string grey = MakeProgressive(MinimalJpeg(4096, 4096));
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    bool loads;
  };
  for (const Case& c : {
           // The 9 Mi case is 3 × 2048 × 1536 = 9,437,184 blocks and is refused at opening, so the
           // bound counts full-size blocks before any scaling; the 7.5 Mi case, at 7,864,320
           // blocks, is under it.
           Case{"32 scans of the whole picture", RepeatLastScan(grey, 26), true, true},
           Case{"33 scans", RepeatLastScan(grey, 27), true, false},
           // 3 x 2048 x 1280 blocks; it decodes at 1/4 of its size.
           Case{"7.5 Mi blocks in one scan", MinimalJpeg(16384, 10240, 3), true, true},
           // 3 x 2048 x 1536 blocks, though 1/4 of its size would be in bounds.
           Case{"9 Mi blocks in one scan", MinimalJpeg(16384, 12288, 3), false, false},
       }) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load("work.jpg", c.bytes);
    EXPECT_EQ(c.opens, SUCCEEDED(loaded.opened));
    EXPECT_EQ(c.loads, SUCCEEDED(loaded.decoded));
  }
}

// A progressive picture keeps the coefficients of its whole picture while it decodes, 128
// bytes a block: one that needs more than libjpeg's working memory fails, however few its
// scans.
TEST_F(ImagingTest, AProgressivePictureWhoseCoefficientsOutgrowTheWorkingMemoryFails) {
  // 72 MiB of coefficients, and 288 MiB.
  for (const auto& [size, loads] : {std::pair<int, bool>{6144, true}, {12288, false}}) {
    SCOPED_TRACE(size);
    // 6144² pixels are 768² = 589,824 blocks, and at 128 bytes each that is 72 MiB; 12288² pixels
    // are 2,359,296 blocks, or 288 MiB. Both files open, and only the larger one fails in
    // decoding.
    const Loaded loaded =
        Load("coefficients.jpg", testing_support::TwoScanProgressiveJpeg(size, size));
    EXPECT_TRUE(SUCCEEDED(loaded.opened));
    EXPECT_EQ(loads, SUCCEEDED(loaded.decoded));
  }
}

TEST_F(ImagingTest, LargePicturesDecodeAtTheLargestScaleThatFits) {
  constexpr uint32_t kGrey = 0xFF808080;  // flat pictures are mid-grey
  struct Case {
    int width;
    int height;
    int components;
    // 0 also skips the checks on the decoded picture.
    LONG decodedWidth;  // 0: fails to open
    LONG decodedHeight;
  };
  // Sides that do not divide evenly round up: 4097 / 2 → 2049, 8193 / 4 → 2049 and 16385 / 8 →
  // 2049. No accepted size here has a side over 4096. 32769 × 32768 is still 4097 × 4096 at 1/8,
  // so it fails to open.
  for (const Case& c : {Case{4096, 4096, 1, 4096, 4096}, Case{4097, 4096, 1, 2049, 2048},
                        Case{6000, 8000, 3, 3000, 4000}, Case{8192, 8192, 1, 4096, 4096},
                        Case{8193, 8192, 1, 2049, 2048}, Case{16385, 16384, 1, 2049, 2048},
                        Case{16384, 32768, 1, 2048, 4096}, Case{32769, 32768, 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const Loaded loaded = Load("large.jpg", MinimalJpeg(c.width, c.height, c.components));
    // A picture with no scale that fits fails at opening, before any decode.
    ASSERT_EQ(c.decodedWidth != 0, SUCCEEDED(loaded.opened));
    if (c.decodedWidth == 0) continue;
    ASSERT_EQ(S_OK, loaded.decoded);
    EXPECT_EQ(c.decodedWidth, loaded.size.cx);
    EXPECT_EQ(c.decodedHeight, loaded.size.cy);
    // All four corners of a flat picture come out as opaque mid-grey.
    EXPECT_EQ(std::vector<uint32_t>(4, kGrey), loaded.corners);
  }
}

TEST_F(ImagingTest, ALargePhotographKeepsItsPictureAtHalfSize) {
  // 4098 × 4096 is over the full-size bound, so it decodes at half size: 2049 × 2048.
  const Loaded loaded = Load("photo.jpg", EncodeJpeg(4098, 4096, [](int x, int y) {
                               return Quadrants(x, y, 4098, 4096);
                             }));
  ASSERT_EQ(S_OK, loaded.decoded);
  EXPECT_EQ(2049, loaded.size.cx);
  EXPECT_EQ(2048, loaded.size.cy);
  ASSERT_EQ(4u, loaded.corners.size());
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    // Corners 0 to 3 follow the order in which Load reads them: corner % 2 picks the rightmost
    // column, 4097, and corner / 2 the bottom row, 4095, of the full picture, so each decoded
    // corner must keep its quadrant's colour after halving.
    const uint32_t expected = 0xFF000000 | Quadrants(corner % 2 ? 4097 : 0, corner / 2 ? 4095 : 0,
                                                     4098, 4096);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((expected >> shift) & 0xFF),
                  static_cast<int>((loaded.corners[static_cast<size_t>(corner)] >> shift) & 0xFF),
                  4);
    }
  }
}

TEST_F(ImagingTest, HugeHeadersWithoutTheirDataFailAtOnce) {
  const std::string small = EncodeJpeg(128, 96, [](int x, int y) {
    return static_cast<uint32_t>(x * 0x020000 + y);
  });
  const std::string arithmetic = MakeArithmetic(MinimalJpeg(4104, 4096));
  // 4104 x 4096 grey needs 2 bits for each of its 513 x 512 blocks.
  constexpr size_t kNeeded = 513 * 512 / 4;
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
  };
  // Files that claim more than their data can fill are refused at opening; the two that open are
  // only found short while decoding, and none of them decodes.
  for (const Case& c : {
           Case{"5000 x 4000 on the data of 128 x 96", WithFrameDimensions(small, 5000, 4000),
                false},
           Case{"65500 x 65500", WithFrameDimensions(small, 65500, 65500), false},
           Case{"half its data", MinimalJpeg(4104, 4096, 1, kNeeded / 2), false},
           Case{"no data", MinimalJpeg(30000, 20000, 3, 0), false},
           // A progressive file is read whole before the picture's memory is taken.
           Case{"progressive 5000 x 4000 on the data of 128 x 96",
                WithFrameDimensions(MakeProgressive(small), 5000, 4000), true},
           // Arithmetic coding can take next to nothing for a block: it is found out when the
           // data ends.
           Case{"arithmetic, cut short", arithmetic.substr(0, arithmetic.size() - 4), true},
       }) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load("huge.jpg", c.bytes);
    EXPECT_EQ(c.opens, SUCCEEDED(loaded.opened));
    EXPECT_FALSE(SUCCEEDED(loaded.decoded));
  }
  // With the full 65,664 bytes the same picture decodes, so the half-data case failed on its size
  // alone.
  EXPECT_EQ(S_OK, Load("enough.jpg", MinimalJpeg(4104, 4096, 1, kNeeded)).decoded);
}

}  // namespace
