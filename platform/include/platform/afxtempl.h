#pragma once
// The framework's collection templates: CArray and CMap.
#include <list>
#include <type_traits>
#include <vector>

#include "afxexcept.h"
#include "afxstr.h"
#include "afxtrace.h"
#include "wintypes.h"

// A growable array. A position outside 0 to size - 1 is the caller's fault: it is asserted
// and a CInvalidArgException* is thrown.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_elements.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_elements.empty(); }

  // New elements are value-initialised; growBy is the framework's growth step, which this
  // array leaves to its container.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    ASSERT(newSize >= 0);
    if (newSize < 0) AfxThrowInvalidArgException();
    m_elements.resize(static_cast<size_t>(newSize));
  }
  void RemoveAll() { m_elements.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return m_elements[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return m_elements[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { m_elements[Checked(index)] = element; }
  const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
  TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }

  // NULL while the array is empty.
  const TYPE* GetData() const { return m_elements.empty() ? nullptr : m_elements.data(); }
  TYPE* GetData() { return m_elements.empty() ? nullptr : m_elements.data(); }

  // Returns the new element's position.
  INT_PTR Add(ARG_TYPE element) {
    m_elements.push_back(element);
    return GetSize() - 1;
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    const bool inside = index >= 0 && count >= 0 && index <= GetSize() && count <= GetSize() - index;
    ASSERT(inside);
    if (!inside) AfxThrowInvalidArgException();
    m_elements.erase(m_elements.begin() + index, m_elements.begin() + index + count);
  }

 private:
  size_t Checked(INT_PTR index) const {
    const bool inside = index >= 0 && index < GetSize();
    ASSERT(inside);
    if (!inside) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> m_elements;
};

// Hash values of keys: integers and pointers by value, texts by their characters.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  static_assert(std::is_integral_v<Key> || std::is_enum_v<Key> || std::is_pointer_v<Key>,
                "HashKey needs a specialisation for this key type");
  uint64_t value;
  if constexpr (std::is_pointer_v<Key>)
    value = reinterpret_cast<uintptr_t>(key);
  else
    value = static_cast<uint64_t>(key);
  return static_cast<UINT>(value ^ (value >> 32));
}

inline UINT HashText(const WCHAR* text) {
  UINT hash = 0;
  for (; text && *text; ++text) hash = hash * 33 + *text;
  return hash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) { return HashText(key); }
template <>
inline UINT HashKey<CString>(CString key) { return HashText(key); }
template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key) { return HashText(key); }

// A hash map. The block size is the framework's allocation step for associations, which this
// map leaves to its containers; the hash table has 17 buckets unless InitHashTable says
// otherwise (before the first association).
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  explicit CMap(INT_PTR blockSize = 10) { ASSERT(blockSize > 0); }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  void InitHashTable(UINT hashSize, BOOL allocateNow = TRUE) {
    ASSERT(m_nCount == 0);
    ASSERT(hashSize > 0);
    if (m_nCount != 0 || hashSize == 0) return;
    m_nHashTableSize = hashSize;
    m_buckets.clear();
    if (allocateNow) m_buckets.resize(hashSize);
  }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const Association* association = Find(key);
    if (!association) return FALSE;
    value = association->value;
    return TRUE;
  }
  // The value of key, made (value-initialised) when the key is new.
  VALUE& operator[](ARG_KEY key) {
    if (Association* association = Find(key)) return association->value;
    if (m_buckets.empty()) m_buckets.resize(m_nHashTableSize);
    ++m_nCount;
    return m_buckets[Bucket(key)].emplace_back(Association{key, VALUE()}).value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  BOOL RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return FALSE;
    std::list<Association>& bucket = m_buckets[Bucket(key)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
      if (it->key == key) {
        bucket.erase(it);
        --m_nCount;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    m_buckets.clear();
    m_nCount = 0;
  }

 private:
  struct Association {
    KEY key;
    VALUE value;
  };

  size_t Bucket(ARG_KEY key) const { return HashKey<ARG_KEY>(key) % m_nHashTableSize; }
  const Association* Find(ARG_KEY key) const {
    if (m_buckets.empty()) return nullptr;
    for (const Association& association : m_buckets[Bucket(key)])
      if (association.key == key) return &association;
    return nullptr;
  }
  Association* Find(ARG_KEY key) {
    return const_cast<Association*>(static_cast<const CMap*>(this)->Find(key));
  }

  std::vector<std::list<Association>> m_buckets;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};
