#include <gtest/gtest.h>
#include <imaging.h>

#include <cstdlib>
#include <thread>

#include "imaging/ComObject.h"
#include "support/TempFolder.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::EncodeJpeg;
using testing_support::TempFolder;

// Four flat quadrants: red, green, blue, white.
uint32_t Quadrants(int x, int y, int width, int height) {
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!right && !bottom) return 0xFF0000;
  if (right && !bottom) return 0x00FF00;
  if (!right) return 0x0000FF;
  return 0xFFFFFF;
}

class ImagingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
  void TearDown() override {
    CoUninitialize();
    EXPECT_EQ(0, platform::LiveComObjectCount());
  }

  IImagingFactory* Factory() {
    IImagingFactory* factory = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IImagingFactory, reinterpret_cast<void**>(&factory)));
    return factory;
  }

  // The result of opening the file and, when that worked, of decoding it.
  std::pair<HRESULT, HRESULT> Load(const std::u16string& path) {
    IImagingFactory* factory = Factory();
    IImage* image = nullptr;
    const HRESULT opened = factory->CreateImageFromFile(path.c_str(), &image);
    HRESULT decoded = E_FAIL;
    if (SUCCEEDED(opened)) {
      IBitmapImage* bitmap = nullptr;
      decoded = factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                               InterpolationHintDefault, &bitmap);
      if (SUCCEEDED(decoded)) bitmap->Release();
      image->Release();
    } else {
      EXPECT_EQ(nullptr, image);
    }
    factory->Release();
    return {opened, decoded};
  }

  TempFolder m_folder;
};

TEST(ComTest, CreatingNeedsComOnTheThread) {
  void* object = nullptr;
  EXPECT_EQ(CO_E_NOTINITIALIZED,
            CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IImagingFactory, &object));
  EXPECT_EQ(nullptr, object);

  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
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

  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            CoCreateInstance(IID_IImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IImagingFactory, &object));
  EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IImage, &object));
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IImagingFactory, &object));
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
    EXPECT_EQ(4 * c.width, data.Stride);
    BitmapData again{};
    EXPECT_FALSE(
        SUCCEEDED(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &again)));
    for (int y = 0; y < c.height; ++y) {
      const auto* row = static_cast<const uint8_t*>(data.Scan0) + y * data.Stride;
      for (int x = 0; x < c.width; ++x) {
        const uint8_t* pixel = row + 4 * x;
        ASSERT_EQ(255, pixel[3]) << x << "," << y;
        // Away from the quadrant edges, where the codec blurs, colours hold within a few steps.
        const bool nearEdge = std::abs(2 * x - c.width) < 6 || std::abs(2 * y - c.height) < 6;
        if (nearEdge) continue;
        uint32_t expected = Quadrants(x, y, c.width, c.height);
        if (c.grayscale) expected = (expected & 0xFF) * 0x010101;
        ASSERT_NEAR(static_cast<int>(expected & 0xFF), pixel[0], 4) << x << "," << y;
        ASSERT_NEAR(static_cast<int>((expected >> 8) & 0xFF), pixel[1], 4) << x << "," << y;
        ASSERT_NEAR(static_cast<int>(expected >> 16), pixel[2], 4) << x << "," << y;
      }
    }
    EXPECT_EQ(S_OK, bitmap->UnlockBits(&data));
    EXPECT_FALSE(SUCCEEDED(bitmap->UnlockBits(&data)));
    bitmap->Release();
    image->Release();
    factory->Release();
  }
}

TEST_F(ImagingTest, LocksARectangleOfTheBitmap) {
  m_folder.Write("a.jpg", EncodeJpeg(32, 16, [](int, int) { return 0x808080u; }));
  IImagingFactory* factory = Factory();
  IImage* image = nullptr;
  ASSERT_EQ(S_OK, factory->CreateImageFromFile(m_folder.DevicePath("a.jpg").c_str(), &image));
  IBitmapImage* bitmap = nullptr;
  ASSERT_EQ(S_OK, factory->CreateBitmapFromImage(image, 32, 16, PixelFormat32bppARGB,
                                                 InterpolationHintDefault, &bitmap));
  BitmapData whole{};
  ASSERT_EQ(S_OK, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &whole));
  ASSERT_EQ(S_OK, bitmap->UnlockBits(&whole));
  const RECT part{3, 2, 10, 5};
  BitmapData data{};
  ASSERT_EQ(S_OK, bitmap->LockBits(&part, ImageLockModeRead, PixelFormat32bppARGB, &data));
  EXPECT_EQ(7u, data.Width);
  EXPECT_EQ(3u, data.Height);
  EXPECT_EQ(static_cast<uint8_t*>(whole.Scan0) + 2 * whole.Stride + 3 * 4, data.Scan0);
  ASSERT_EQ(S_OK, bitmap->UnlockBits(&data));
  const RECT outside{30, 0, 33, 1};
  EXPECT_EQ(E_INVALIDARG,
            bitmap->LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data));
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
  m_folder.Write("cut.jpg", good.substr(0, good.size() * 3 / 4));
  m_folder.Write("header.jpg", good.substr(0, 30));
  m_folder.Write("huge.jpg", testing_support::WithFrameSize(good, 5000, 4000));
  m_folder.Write("folder.jpg/inside", "x");
  m_folder.Write("good.jpg", good);

  struct Case {
    const char* name;
    bool opens;
  };
  for (const Case& c : {Case{"missing.jpg", false}, Case{"empty.jpg", false},
                        Case{"text.jpg", false}, Case{"header.jpg", false}, Case{"huge.jpg", false},
                        Case{"folder.jpg", false}, Case{"cut.jpg", true}}) {
    SCOPED_TRACE(c.name);
    const auto [opened, decoded] = Load(m_folder.DevicePath(c.name));
    EXPECT_EQ(c.opens, SUCCEEDED(opened));
    EXPECT_FALSE(SUCCEEDED(decoded));
  }
  EXPECT_TRUE(SUCCEEDED(Load(m_folder.DevicePath("good.jpg")).second));
}

}  // namespace
