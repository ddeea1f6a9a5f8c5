#include <aygshell.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using InitFunction = BOOL (*)();

// The shell's initialisation entry, as a program reaches it through aygshell.dll.
TEST(ShellEntry, AygShellsOrdinalNineIsTheShellsInitialisation) {
  const HMODULE shell = LoadLibraryW(u"AYGSHELL.DLL");
  ASSERT_NE(shell, nullptr);
  const FARPROC entry = GetProcAddressW(shell, reinterpret_cast<LPCWSTR>(uintptr_t{9}));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(reinterpret_cast<InitFunction>(entry), &SHInitExtraControls);
  EXPECT_EQ(GetProcAddressW(shell, u"SHInitExtraControls"), entry);
  EXPECT_TRUE(reinterpret_cast<InitFunction>(entry)());
  EXPECT_TRUE(FreeLibrary(shell));
}

}  // namespace
