#include <gtest/gtest.h>
#include <windows.h>

#include "core/Modules.h"

namespace {

int Answer() { return 42; }
using IntFunction = int (*)();
int Other() { return 7; }

// The registry lives for the whole run: each test uses a module name of its own.
class Modules : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(platform::LoadedModuleReferences(), m_references); }
  const int m_references = platform::LoadedModuleReferences();
};

TEST_F(Modules, LoadFindsAModuleWithoutRegardToCaseAndCountsEachLoad) {
  platform::RegisterModuleExport(u"testdll.dll", "Answer", reinterpret_cast<void*>(&Answer));
  const HMODULE first = LoadLibraryW(u"TestDll.DLL");
  ASSERT_NE(first, nullptr);
  const HMODULE second = LoadLibraryW(u"testdll.dll");
  EXPECT_EQ(second, first);
  EXPECT_EQ(platform::LoadedModuleReferences(), m_references + 2);

  const FARPROC answer = GetProcAddressW(first, u"Answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(reinterpret_cast<IntFunction>(answer)(), 42);
  EXPECT_EQ(GetProcAddressW(first, u"answer"), nullptr) << "export names keep their case";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(platform::LoadedModuleReferences(), m_references + 1);
  EXPECT_NE(GetProcAddressW(first, u"Answer"), nullptr) << "one load is still held";
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(FreeLibrary(first)) << "every load was released";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddressW(first, u"Answer"), nullptr) << "a freed module gives nothing";
}

TEST_F(Modules, AnUnknownModuleDoesNotLoad) {
  EXPECT_EQ(LoadLibraryW(u"nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x4D00099)));
  EXPECT_EQ(GetProcAddressW(reinterpret_cast<HMODULE>(0x4D00099), u"Answer"), nullptr);
}

TEST_F(Modules, AWithheldExportIsNotFoundUntilReleased) {
  platform::RegisterModuleExport(u"hooks.dll", "Install", reinterpret_cast<void*>(&Answer));
  platform::RegisterModuleExport(u"HOOKS.DLL", "Remove", reinterpret_cast<void*>(&Other));
  const HMODULE module = LoadLibraryW(u"hooks.dll");
  ASSERT_NE(module, nullptr);
  platform::WithholdModuleExport(u"hooks.dll", "Install", true);
  EXPECT_EQ(GetProcAddressW(module, u"Install"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(reinterpret_cast<IntFunction>(GetProcAddressW(module, u"Remove"))(), 7)
      << "both exports went to the one module";
  platform::WithholdModuleExport(u"hooks.dll", "Install", false);
  EXPECT_NE(GetProcAddressW(module, u"Install"), nullptr);
  EXPECT_EQ(GetProcAddressW(module, reinterpret_cast<LPCWSTR>(uintptr_t{5})), nullptr)
      << "no export has that ordinal";
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, AnExportRegisteredByOrdinalIsFoundByItsNumberOnly) {
  platform::RegisterModuleOrdinal(u"ordinals.dll", 9, reinterpret_cast<void*>(&Answer));
  const HMODULE module = LoadLibraryW(u"ordinals.dll");
  ASSERT_NE(module, nullptr);
  const FARPROC byNumber = GetProcAddressW(module, reinterpret_cast<LPCWSTR>(uintptr_t{9}));
  ASSERT_NE(byNumber, nullptr);
  EXPECT_EQ(reinterpret_cast<IntFunction>(byNumber)(), 42);
  EXPECT_EQ(GetProcAddressW(module, reinterpret_cast<LPCWSTR>(uintptr_t{8})), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddressW(module, u"#9"), nullptr) << "a name is no ordinal";
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
