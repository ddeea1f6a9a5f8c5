#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "device/Screenshot.h"
#include "device/headless/HeadlessDevice.h"
#include "support/DeviceTests.h"
#include "support/TempFolder.h"

namespace {

// Files of this process may grow to limit bytes, as on a disk that is nearly full: a write
// past it fails instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit tight = m_before;
    tight.rlim_cur = limit;
    EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &tight));
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_signal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_signal)(int) = nullptr;
};

TEST(Screenshot, OneThatCannotBeWrittenToTheEndLeavesNoFile) {
  testing_support::TempFolder folder;
  platform::HeadlessDevice device(testing_support::Settings(64, 48, 32));
  // Pixels that do not compress to a few bytes.
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t value = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
      std::memcpy(device.Pixels() + y * device.Pitch() + x * 4, &value, 4);
    }
  }
  device.Present(RECT{0, 0, 64, 48});
  const std::filesystem::path whole = folder.Path() / "whole.png";
  ASSERT_TRUE(platform::SaveScreenshot(device, whole.string()));
  const auto size = std::filesystem::file_size(whole);
  ASSERT_GT(size, 1024u);

  const std::filesystem::path cut = folder.Path() / "cut.png";
  {
    FileSizeLimit limit(size / 2);
    EXPECT_FALSE(platform::SaveScreenshot(device, cut.string()));
  }
  EXPECT_FALSE(std::filesystem::exists(cut));
  // Over an earlier picture: no picture cut short is left either.
  std::filesystem::copy_file(whole, cut);
  {
    FileSizeLimit limit(size / 2);
    EXPECT_FALSE(platform::SaveScreenshot(device, cut.string()));
  }
  EXPECT_FALSE(std::filesystem::exists(cut));
}

}  // namespace
