/*
 * Checks the hash map template with numeric and text keys. Each key holds one value, whether set
 * through SetAt or operator[]; a lookup miss leaves its output untouched; and removal and reuse
 * after RemoveAll behave as expected. The second test squeezes every key into a single bucket, so
 * only key comparison tells the keys apart.
 */
#include <gtest/gtest.h>

#include <afx.h>
#include <afxtempl.h>

namespace {

TEST(CMap, KeepsOneValuePerKey) {
  CMap<DWORD, DWORD, CString, LPCTSTR> map(10);
  // The constructor's argument is the allocation block size, not the bucket count, so the table
  // keeps 17 buckets.
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  map.SetAt(7, _T("seven"));
  map.SetAt(24, _T("twenty-four"));  // the same bucket as 7 in 17
  // Assigning through operator[] replaces the existing key's value instead of adding a second
  // entry, so the count stays 2.
  map[7] = _T("SEVEN");
  EXPECT_EQ(map.GetCount(), 2);
  CString value;
  EXPECT_TRUE(map.Lookup(7, value));
  EXPECT_EQ(value, CString(_T("SEVEN")));
  EXPECT_TRUE(map.Lookup(24, value));
  EXPECT_EQ(value, CString(_T("twenty-four")));
  EXPECT_FALSE(map.Lookup(41, value));
  EXPECT_EQ(value, CString(_T("twenty-four"))) << "a miss leaves the value alone";

  EXPECT_TRUE(map.RemoveKey(7));
  // A second removal of the same key finds nothing and reports false.
  EXPECT_FALSE(map.RemoveKey(7));
  EXPECT_FALSE(map.Lookup(7, value));
  EXPECT_TRUE(map.Lookup(24, value));
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_FALSE(map.Lookup(24, value));
  map[3] = _T("again");
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(CMap, TextKeysHashByTheirCharacters) {
  CMap<CString, const CString&, int, int> map;
  // With one bucket, Anna, Bo and anna share a chain, so these lookups rest only on key
  // comparison.
  map.InitHashTable(1);
  EXPECT_EQ(map.GetHashTableSize(), 1u);
  map[CString(_T("Anna"))] = 1;
  map[CString(_T("Bo"))] = 2;
  map[CString(_T("anna"))] = 3;
  int value = 0;
  EXPECT_TRUE(map.Lookup(CString(_T("Anna")), value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(map.Lookup(CString(_T("anna")), value));
  EXPECT_EQ(value, 3) << "keys compare with case";
  // A CString key and a raw text pointer with the same characters hash alike.
  EXPECT_EQ(HashKey<const CString&>(CString(_T("Bo"))), HashKey<LPCTSTR>(_T("Bo")));
}

}  // namespace
