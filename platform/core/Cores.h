#pragma once
// The cores that work may be shared out among.

namespace platform {

// How many cores this process may run on (its affinity, as taskset sets it), at least 1.
int UsableCores();

}  // namespace platform
