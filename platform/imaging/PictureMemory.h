#pragma once
// The account of what decoded pictures hold in memory, against the bound of PictureLimits.h.
// Every decoded bitmap holds its pixels from the account while it lives; whatever decodes a
// picture, on any thread, takes from it first and gives back when the pixels are freed, so
// that pictures held together never exceed the bound. The program learns the bound and what
// is left of it through GlobalMemoryStatus (dwTotalPhys and dwAvailPhys), and keeps the
// pictures of a list within what is left.
#include <cstdint>

namespace platform {

// The bound, in bytes: kPictureMemoryShareOfMachine of the machine's memory, unless set.
uint64_t PictureMemoryLimit();
// Sets the bound (a small one for tests); 0 goes back to the machine's share.
void SetPictureMemoryLimit(uint64_t bytes);

// What decoded pictures hold now.
uint64_t PictureMemoryHeld();
// Takes bytes from the account; false, and nothing taken, when they do not fit within the
// bound.
bool TakePictureMemory(uint64_t bytes);
// Gives back bytes taken earlier.
void GivePictureMemory(uint64_t bytes);

// The memory the machine has for the program: the smaller of its physical memory and the
// process's address-space limit.
uint64_t MachineMemoryBytes();

}  // namespace platform
