#pragma once

namespace AsyncKit {

// The cores this process may run on (its affinity mask, as taskset or a container sets it), at least one.
// Thread counts are sized by this, never by the machine's count.
int usableCores();

} // namespace AsyncKit
