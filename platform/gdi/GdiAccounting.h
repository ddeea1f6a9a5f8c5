#pragma once
// Live-object accounting of the GDI, for leak checks: what was created and deleted of each
// kind, and how many GDI functions were called (to prove that code made no GDI call).
// Stock objects are not counted.
#include <cstdint>

namespace platform {

struct GdiObjectCount {
  int64_t created = 0;
  int64_t deleted = 0;
  int64_t Alive() const { return created - deleted; }
};

struct GdiCounts {
  GdiObjectCount pens;
  GdiObjectCount brushes;
  GdiObjectCount fonts;
  GdiObjectCount dcs;  // memory DCs made and deleted through MemoryDC.h
  int64_t calls = 0;   // calls of the functions of wingdi.h
};

GdiCounts GetGdiCounts();

}  // namespace platform
