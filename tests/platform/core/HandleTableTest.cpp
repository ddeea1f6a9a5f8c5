#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/HandleTable.h"

namespace {

using Table = platform::HandleTable<int>;

uintptr_t Value(void* handle) { return reinterpret_cast<uintptr_t>(handle); }

TEST(HandleTable, HandlesAreTheTagAboveANumberFromOne) {
  Table wide(0x57);
  EXPECT_EQ(Value(wide.Add(std::make_shared<int>(1))), (uintptr_t{0x57} << 20) + 1);
  Table narrow(0x5, 3);
  EXPECT_EQ(Value(narrow.Add(std::make_shared<int>(1))), (uintptr_t{0x5} << 3) + 1);
  EXPECT_EQ(Value(narrow.Add(std::make_shared<int>(2))), (uintptr_t{0x5} << 3) + 2);
}

TEST(HandleTable, LiveNumbersArePassedOverWhenTheNumbersWrap) {
  // Numbers 1 to 7; number 1 stays in use while the others come and go for three rounds.
  Table table(0x5, 3);
  const auto keptObject = std::make_shared<int>(42);
  void* const kept = table.Add(keptObject);
  std::vector<uintptr_t> numbers;
  for (int i = 0; i < 3 * 8; ++i) {
    void* const handle = table.Add(std::make_shared<int>(i));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Value(handle) >> 3, 0x5u) << "the tag stays";
    numbers.push_back(Value(handle) & 7);
    table.Remove(handle);
  }
  const std::vector<uintptr_t> firstRounds{2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(std::vector<uintptr_t>(numbers.begin(), numbers.begin() + 12), firstRounds);
  for (uintptr_t number : numbers) EXPECT_TRUE(number >= 2 && number <= 7) << number;
  EXPECT_EQ(table.Get(kept), keptObject);
  EXPECT_EQ(table.Count(), 1u);
}

TEST(HandleTable, AFullTableGivesNullUntilANumberIsFreed) {
  Table table(0x1, 2);
  const std::vector<std::shared_ptr<int>> objects{
      std::make_shared<int>(1), std::make_shared<int>(2), std::make_shared<int>(3),
      std::make_shared<int>(4)};
  void* const first = table.Add(objects[0]);
  void* const second = table.Add(objects[1]);
  void* const third = table.Add(objects[2]);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(table.Add(objects[3]), nullptr) << "numbers 1 to 3 are all in use";
  EXPECT_EQ(table.Count(), 3u);
  EXPECT_EQ(table.Remove(second), objects[1]);
  EXPECT_EQ(table.Add(objects[3]), second) << "the one free number";
  EXPECT_EQ(table.Get(first), objects[0]);
  EXPECT_EQ(table.Get(second), objects[3]);
  EXPECT_EQ(table.Get(third), objects[2]);
}

TEST(HandleTable, StaleAndForeignHandlesAreNotFound) {
  Table table(0x1, 4);
  Table other(0x2, 4);
  const auto object = std::make_shared<int>(1);
  const auto otherObject = std::make_shared<int>(2);
  void* const handle = table.Add(object);
  void* const foreign = other.Add(otherObject);
  EXPECT_EQ(table.Get(foreign), nullptr);
  EXPECT_EQ(table.Remove(foreign), nullptr);
  EXPECT_EQ(table.Get(static_cast<void*>(nullptr)), nullptr);
  EXPECT_EQ(table.Remove(handle), object);
  EXPECT_EQ(table.Get(handle), nullptr);
  EXPECT_EQ(table.Remove(handle), nullptr);
  EXPECT_EQ(other.Get(foreign), otherObject);
}

}  // namespace
