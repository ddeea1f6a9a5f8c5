#pragma once
// Reference counting and live-object accounting shared by the layer's COM objects.
#include <atomic>

#include "objbase.h"

namespace platform {

// COM objects alive now (for leak checks).
int LiveComObjectCount();

namespace detail {
void CountComObject(int delta);
}

// Implements IUnknown for an object that offers Interface (and IUnknown) under iid.
template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : m_iid(iid) { detail::CountComObject(+1); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, m_iid)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~ComObject() override { detail::CountComObject(-1); }

 private:
  const IID& m_iid;
  std::atomic<ULONG> m_references{1};
};

}  // namespace platform
