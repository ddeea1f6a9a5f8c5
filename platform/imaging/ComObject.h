#pragma once
// The imaging service's COM objects: IUnknown, and the live-object accounting.
#include "core/UnknownObject.h"

namespace platform {

// COM objects alive now (for leak checks).
int LiveComObjectCount();

namespace detail {
void CountComObject(int delta);
}

// Implements IUnknown for an object that offers Interface (and IUnknown) under iid.
template <class Interface>
class ComObject : public UnknownObject<Interface> {
 public:
  explicit ComObject(const IID& iid) : UnknownObject<Interface>(iid) {
    detail::CountComObject(+1);
  }

 protected:
  ~ComObject() override { detail::CountComObject(-1); }
};

}  // namespace platform
