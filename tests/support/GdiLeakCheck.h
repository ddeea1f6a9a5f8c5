#pragma once
// The leak check of the drawing objects that every drawing test ends with.
#include <gtest/gtest.h>

#include "gdi/GdiAccounting.h"

namespace testing_support {

// Expects as many pens, brushes, fonts and DCs alive now as there were at before.
inline void ExpectGdiObjectsBack(const platform::GdiCounts& before) {
  const platform::GdiCounts now = platform::GetGdiCounts();
  EXPECT_EQ(before.pens.Alive(), now.pens.Alive()) << "pens left alive";
  EXPECT_EQ(before.brushes.Alive(), now.brushes.Alive()) << "brushes left alive";
  EXPECT_EQ(before.fonts.Alive(), now.fonts.Alive()) << "fonts left alive";
  EXPECT_EQ(before.dcs.Alive(), now.dcs.Alive()) << "DCs left alive";
}

}  // namespace testing_support
