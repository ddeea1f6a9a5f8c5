#pragma once
// Objects the framework makes from their classes' run-time records.
#include "afx.h"

namespace platform {

// A new object of the class when it can be made from its record and is of the kind given;
// NULL otherwise (an object of another kind is deleted again).
inline CObject* CreateObjectOf(const CRuntimeClass* pClass, const CRuntimeClass* pKind) {
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  if (pObject && pObject->IsKindOf(pKind)) return pObject;
  delete pObject;
  return nullptr;
}

}  // namespace platform
