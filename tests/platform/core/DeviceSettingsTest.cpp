#include "core/DeviceSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kVariables[] = {"VANDREL_SCREEN", "VANDREL_DEPTH", "VANDREL_CAPS",
                                  "VANDREL_CLOCK"};

// Each case reads only the variables it sets.
class DeviceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    for (const char* name : kVariables) unsetenv(name);
  }
  static platform::DeviceSettings Read(const std::map<std::string, std::string>& variables,
                                       std::string* error) {
    Clear();
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    return platform::DeviceSettingsFromEnvironment(error);
  }
};

TEST_F(DeviceSettingsTest, WellFormedValuesAreTaken) {
  std::string error = "stale";
  platform::DeviceSettings settings = Read({}, &error);
  EXPECT_EQ("", error);
  EXPECT_EQ(480, settings.width);
  EXPECT_EQ(640, settings.height);
  EXPECT_EQ(32, settings.bitsPerPixel);
  EXPECT_TRUE(settings.capsBackBuffer && settings.capsFlip && !settings.capsOverlay);
  EXPECT_FALSE(settings.realClock);

  settings = Read({{"VANDREL_SCREEN", "800x480"},
                   {"VANDREL_DEPTH", "16"},
                   {"VANDREL_CAPS", "overlay,backbuffer"},
                   {"VANDREL_CLOCK", "real"}},
                  &error);
  EXPECT_EQ("", error);
  EXPECT_EQ(800, settings.width);
  EXPECT_EQ(480, settings.height);
  EXPECT_EQ(16, settings.bitsPerPixel);
  EXPECT_TRUE(settings.capsBackBuffer && !settings.capsFlip && settings.capsOverlay);
  EXPECT_TRUE(settings.realClock);

  settings = Read({{"VANDREL_SCREEN", "1X8192"}, {"VANDREL_DEPTH", "32"}, {"VANDREL_CAPS", "none"}},
                  &error);
  EXPECT_EQ("", error);
  EXPECT_EQ(1, settings.width);
  EXPECT_EQ(platform::kMaxScreenSide, settings.height);
  EXPECT_EQ(32, settings.bitsPerPixel);
  EXPECT_FALSE(settings.capsBackBuffer || settings.capsFlip || settings.capsOverlay);
}

TEST_F(DeviceSettingsTest, AMalformedValueIsNamedAndKeepsItsDefault) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"VANDREL_SCREEN", "0x0"},       {"VANDREL_SCREEN", "30000x30000"},
      {"VANDREL_SCREEN", "8193x480"},  {"VANDREL_SCREEN", "abc"},
      {"VANDREL_SCREEN", "480x640x2"}, {"VANDREL_SCREEN", " 480x640"},
      {"VANDREL_SCREEN", "-480x640"},  {"VANDREL_SCREEN", "480x"},
      {"VANDREL_SCREEN", "99999999999x1"}, {"VANDREL_DEPTH", "24"},
      {"VANDREL_DEPTH", "16bit"},      {"VANDREL_CAPS", "flip,turbo"},
      {"VANDREL_CAPS", "backbuffer,"}, {"VANDREL_CAPS", "flip,,overlay"},
      {"VANDREL_CAPS", "none,flip"},   {"VANDREL_CLOCK", "fast"},
      {"VANDREL_CLOCK", "REAL"},
  };
  const platform::DeviceSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    std::string error;
    const platform::DeviceSettings settings = Read({{c.name, c.value}}, &error);
    EXPECT_EQ(0u, error.find(std::string(c.name) + "=" + c.value + ": ")) << error;
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    EXPECT_EQ(defaults.width, settings.width);
    EXPECT_EQ(defaults.height, settings.height);
    EXPECT_EQ(defaults.bitsPerPixel, settings.bitsPerPixel);
    EXPECT_EQ(defaults.capsBackBuffer, settings.capsBackBuffer);
    EXPECT_EQ(defaults.capsFlip, settings.capsFlip);
    EXPECT_EQ(defaults.capsOverlay, settings.capsOverlay);
    EXPECT_FALSE(settings.realClock);
  }
}

TEST_F(DeviceSettingsTest, EveryMalformedValueIsNamed) {
  std::string error;
  Read({{"VANDREL_SCREEN", "abc"}, {"VANDREL_CLOCK", "fast"}}, &error);
  EXPECT_NE(std::string::npos, error.find("VANDREL_SCREEN=abc: ")) << error;
  EXPECT_NE(std::string::npos, error.find("\nVANDREL_CLOCK=fast: ")) << error;
}

}  // namespace
