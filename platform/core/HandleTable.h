#pragma once
// Handles are small numbers in a table owned by their service: a stale or foreign handle is
// simply not found, never dereferenced.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

template <class Object>
class HandleTable {
 public:
  // tag keeps the handles of different tables apart (it fills the bits above the number);
  // numbers run from 1 to 2^numberBits - 1.
  explicit HandleTable(uintptr_t tag, int numberBits = 20)
      : m_numbers(uintptr_t{1} << numberBits), m_base(tag << numberBits) {}

  // A null handle when every number is in use.
  template <class Handle = void*>
  Handle Add(std::shared_ptr<Object> object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_objects.size() >= m_numbers - 1) return reinterpret_cast<Handle>(uintptr_t{0});
    // Once the numbers have wrapped, those still in use (and 0) are passed over.
    uintptr_t value = 0;
    do {
      value = m_base + (++m_last & (m_numbers - 1));
    } while ((value & (m_numbers - 1)) == 0 || m_objects.count(value) != 0);
    m_objects[value] = std::move(object);
    return reinterpret_cast<Handle>(value);
  }

  template <class Handle>
  std::shared_ptr<Object> Get(Handle handle) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second;
  }

  template <class Handle>
  std::shared_ptr<Object> Remove(Handle handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_objects.end()) return nullptr;
    std::shared_ptr<Object> object = std::move(it->second);
    m_objects.erase(it);
    return object;
  }

  size_t Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
  }

  // Hands out numbers after those other has handed out, so that a handle of a table this one
  // replaces (an emptied one) does not stand for a new object.
  void ContinueNumbersOf(const HandleTable& other) {
    std::scoped_lock lock(m_mutex, other.m_mutex);
    m_last = other.m_last;
  }

  std::vector<std::shared_ptr<Object>> Objects() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Object>> objects;
    for (const auto& [value, object] : m_objects) objects.push_back(object);
    return objects;
  }

 private:
  mutable std::mutex m_mutex;
  uintptr_t m_numbers;
  uintptr_t m_base;
  uintptr_t m_last = 0;
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> m_objects;
};

}  // namespace platform
