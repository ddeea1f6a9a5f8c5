#pragma once
// The account of what decoded pictures hold in memory, against the bound of PictureLimits.h.
// Every decoded bitmap holds its pixels from the account while it lives; whatever decodes a
// picture, on any thread (a worker that decodes the next pictures of a series ahead as much
// as the GUI thread), takes from it first, gives back when the pixels are freed, and does not
// decode when it is refused. The program reads the bound and what decoded pictures leave of
// it through GlobalMemoryStatus (dwTotalPhys, dwAvailPhys), before each picture of a numbered
// series, and keeps its own copies of a list's pictures within what is left, less room for
// one more picture of the largest size and for the done picture: so bitmaps held ahead while
// a list is built shorten the list rather than add to it.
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
