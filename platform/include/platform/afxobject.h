#pragma once
// The framework's root class and its run-time class records: what class an object is, which
// classes it derives from, and how to make an object from its class's record alone.
#include "wintypes.h"

class CObject;
class CArchive;
class CFile;

// A class's record: its name, its size, its schema, how to make one (none for a class that
// cannot be made from its record) and its base's record.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class; NULL when the class cannot be made this way or memory runs
  // out.
  CObject* CreateObject() const;
  // Whether the class is pBaseClass or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In a class: its record and GetRuntimeClass.
#define DECLARE_DYNAMIC(class_name)       \
 public:                                  \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

// The same, and a class that can be made from its record (it has a default constructor).
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
  CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, nullptr, \
                                                 RUNTIME_CLASS(base_class_name)};                  \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                  \
  CObject* class_name::CreateObject() { return new class_name; }                          \
  CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, \
                                                 &class_name::CreateObject,               \
                                                 RUNTIME_CLASS(base_class_name)};         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject {
 public:
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  // The record of the object's most derived class that declares one.
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  // Reads or writes the object's data through the archive; the root has none.
  virtual void Serialize(CArchive& ar);
  // Checks the object's consistency and reports what is wrong through ASSERT (debug builds);
  // derived classes check their own state and then call their base's.
  virtual void AssertValid() const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

// The stream a document's Serialize reads: the layer's files are read, never written, so an
// archive made to store (a document being saved) has nothing to write to.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

 private:
  CFile* m_pFile;
  UINT m_nMode;
};
