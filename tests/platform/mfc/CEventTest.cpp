/*
 * Checks the event object: a default CEvent is unnamed, auto-reset and starts unsignalled, and its
 * timed waits run on the virtual clock the fixture installs. The test also checks that its kernel
 * handle lives exactly as long as the object. Asking for a named event throws instead of making
 * one.
 */
#include <gtest/gtest.h>

#include <afx.h>
#include <afxmt.h>

#include "core/Clock.h"
#include "core/KernelObjects.h"
#include "support/VirtualClock.h"

namespace {

class CEventTest : public testing_support::VirtualClockTest {};

TEST_F(CEventTest, IsUnnamedAutoResetAndUnsignalled) {
  // Counted before the scope, so the difference shows the one handle the event holds and its
  // release on destruction.
  const int handles = platform::OpenKernelHandles();
  {
    CEvent event;
    ASSERT_NE(static_cast<HANDLE>(event), nullptr);
    EXPECT_FALSE(event.Lock(0)) << "unsignalled";
    EXPECT_TRUE(event.SetEvent());
    EXPECT_TRUE(event.Lock(0));
    EXPECT_FALSE(event.Lock(0)) << "reset by the wait that saw it";
    EXPECT_TRUE(event.SetEvent());
    EXPECT_TRUE(event.ResetEvent());
    // Nobody signals the event, so the wait runs its full 250 ms on the virtual clock and then
    // fails.
    EXPECT_FALSE(event.Lock(250));
    EXPECT_EQ(platform::Now(), 250u) << "a timed lock waits on the clock";
    EXPECT_EQ(platform::OpenKernelHandles(), handles + 1);
  }
  EXPECT_EQ(platform::OpenKernelHandles(), handles) << "the event goes with the object";
}

TEST_F(CEventTest, AnEventThatCannotBeMadeThrowsAResourceException) {
  bool thrown = false;
  try {
    // Asking for a name makes creation fail, and the constructor reports that by throwing.
    CEvent named(FALSE, FALSE, _T("Shared"));
  } catch (CResourceException* error) {
    // The thrown exception is heap-allocated and is freed with Delete.
    error->Delete();
    thrown = true;
  }
  EXPECT_TRUE(thrown);
}

}  // namespace
