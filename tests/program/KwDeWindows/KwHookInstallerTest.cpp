#include <gtest/gtest.h>
#include <windows.h>

#include "KwHookInstaller.h"
#include "core/Modules.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace {

LRESULT CALLBACK PassingOn(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(NULL, code, wParam, lParam);
}

class HookInstaller : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_references = platform::LoadedModuleReferences();
  }
  void TearDown() override {
    EXPECT_EQ(platform::LoadedModuleReferences(), m_references);
    WindowTest::TearDown();
  }
  int m_references = 0;
};

TEST_F(HookInstaller, InstallsTheHookThroughCoreDllAndRemovesItOnce) {
  ASSERT_TRUE(InstallHook(NULL, PassingOn));
  EXPECT_NE(g_hCoreDll, HMODULE{NULL});
  EXPECT_EQ(reinterpret_cast<void*>(g_pfnSetWindowsHookEx),
            reinterpret_cast<void*>(&SetWindowsHookExW));
  EXPECT_EQ(reinterpret_cast<void*>(g_pfnCallNextHookEx), reinterpret_cast<void*>(&CallNextHookEx));
  EXPECT_NE(g_hKeyboardHook, HHOOK{NULL});
  EXPECT_EQ(platform::LiveHookCount(), 1);
  EXPECT_EQ(platform::LoadedModuleReferences(), m_references + 1);

  EXPECT_TRUE(RemoveHook());
  EXPECT_EQ(g_hKeyboardHook, HHOOK{NULL});
  EXPECT_EQ(g_hCoreDll, HMODULE{NULL});
  EXPECT_NE(g_pfnUnhookWindowsHookEx, PFN_UNHOOKWINDOWSHOOKEX{NULL})
      << "the pointers keep their values";
  EXPECT_EQ(platform::LiveHookCount(), 0);
  EXPECT_TRUE(RemoveHook()) << "a second time does nothing";
}

struct MissingExport {
  const char* name;
  bool hookInstalled;
};

class HookInstallerWithout : public HookInstaller,
                             public ::testing::WithParamInterface<MissingExport> {};

// What was done stays: the library stays loaded, and a hook that was installed stays.
TEST_P(HookInstallerWithout, FailsAndLeavesWhatItDid) {
  platform::WithholdModuleExport(u"coredll.dll", GetParam().name, true);
  EXPECT_FALSE(InstallHook(NULL, PassingOn));
  platform::WithholdModuleExport(u"coredll.dll", GetParam().name, false);
  EXPECT_NE(g_hCoreDll, HMODULE{NULL});
  EXPECT_EQ(platform::LiveHookCount(), GetParam().hookInstalled ? 1 : 0);
  if (g_hKeyboardHook) UnhookWindowsHookEx(g_hKeyboardHook);
  EXPECT_TRUE(RemoveHook());
}

INSTANTIATE_TEST_SUITE_P(Exports, HookInstallerWithout,
                         ::testing::Values(MissingExport{"SetWindowsHookExW", false},
                                           MissingExport{"CallNextHookEx", true},
                                           MissingExport{"UnhookWindowsHookEx", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
