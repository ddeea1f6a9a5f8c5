// Per-thread COM initialisation and creation of the layer's classes by identifier.
#include <atomic>

#include "imaging.h"
#include "imaging/ComObject.h"
#include "imaging/DecodeAhead.h"
#include "imaging/ImagingFactory.h"
#include "objbase.h"

namespace platform {
namespace {

// Changed by each ComObject constructor and destructor.
std::atomic<int> s_liveObjects{0};

struct ThreadComState {
  int initialisations = 0;
  DWORD mode = COINIT_MULTITHREADED;
};
// Each thread counts its own initialisations and mode.
thread_local ThreadComState t_com;

}  // namespace

int LiveComObjectCount() { return s_liveObjects.load(); }

namespace detail {
void CountComObject(int delta) { s_liveObjects += delta; }
}  // namespace detail

}  // namespace platform

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved != nullptr) return E_INVALIDARG;
  if (coInit != COINIT_MULTITHREADED && coInit != COINIT_APARTMENTTHREADED) return E_INVALIDARG;
  auto& state = platform::t_com;
  // Nested calls must repeat the first mode; they add to the count and return S_FALSE.
  if (state.initialisations > 0) {
    if (state.mode != coInit) return RPC_E_CHANGED_MODE;
    ++state.initialisations;
    return S_FALSE;
  }
  state.mode = coInit;
  state.initialisations = 1;
  return S_OK;
}

void CoUninitialize() {
  auto& state = platform::t_com;
  // Calls without a matching initialisation are ignored.
  if (state.initialisations == 0) return;
  // The pictures decoded ahead for this thread's calls go with its last use of COM.
  if (--state.initialisations == 0) platform::StopDecodingAhead();
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Creation needs COM initialised on the calling thread.
  if (platform::t_com.initialisations == 0) return CO_E_NOTINITIALIZED;
  if (!IsEqualCLSID(clsid, CLSID_ImagingFactory) || (context & CLSCTX_INPROC_SERVER) == 0) {
    return REGDB_E_CLASSNOTREG;
  }
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  IUnknown* factory = platform::CreateImagingFactory();
  if (factory == nullptr) return E_OUTOFMEMORY;
  // The caller's reference comes from QueryInterface; the factory's own reference is released just
  // after.
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}
