#pragma once
// IUnknown for the layer's reference-counted objects.
#include <atomic>

#include "objbase.h"

namespace platform {

// Implements IUnknown for an object that offers Interface under iid, and IUnknown: the count
// starts at 1, and the last Release deletes the object.
template <class Interface>
class UnknownObject : public Interface {
 public:
  explicit UnknownObject(const IID& iid = IID_IUnknown) : m_iid(iid) {}
  UnknownObject(const UnknownObject&) = delete;
  UnknownObject& operator=(const UnknownObject&) = delete;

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
  ~UnknownObject() override = default;

 private:
  const IID& m_iid;
  std::atomic<ULONG> m_references{1};
};

}  // namespace platform
