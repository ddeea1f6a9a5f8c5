#pragma once
// The program's own threads, for leak checks after teardown.

namespace platform {

// Threads started through AfxBeginThread that have not ended yet.
int LiveThreadCount();

}  // namespace platform
