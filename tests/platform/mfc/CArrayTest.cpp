/*
 * Checks the array template: growth through Add, reading and changing elements, reshaping with
 * SetSize and RemoveAt, and handling of positions outside the array. Each test builds its own
 * array, so no state passes between tests. The last test counts assertions through a trace
 * capture, which must exist before the bad calls are made.
 */
#include <gtest/gtest.h>

#include <afx.h>
#include <afxtempl.h>

#include "support/TraceCapture.h"

namespace {

TEST(CArray, GrowsByAddAndGivesItsElementsBack) {
  CArray<CString, const CString&> names;
  EXPECT_EQ(names.GetSize(), 0);
  // An empty array holds no buffer at all, so GetData stays null until the first Add.
  EXPECT_EQ(names.GetData(), nullptr);
  // Add returns the index the new element took.
  EXPECT_EQ(names.Add(CString(_T("Anna"))), 0);
  EXPECT_EQ(names.Add(CString(_T("Bo"))), 1);
  EXPECT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names.GetCount(), 2);
  EXPECT_EQ(names.GetAt(0), CString(_T("Anna")));
  EXPECT_EQ(names[1], CString(_T("Bo")));
  // ElementAt gives a reference, so += changes the stored string in place and "Bo" becomes
  // "Borje".
  names.ElementAt(1) += _T("rje");
  names.SetAt(0, CString(_T("Ann")));
  EXPECT_EQ(names.GetData()[0], CString(_T("Ann")));
  EXPECT_EQ(names[1], CString(_T("Borje")));
  names.RemoveAll();
  EXPECT_EQ(names.GetSize(), 0);
}

TEST(CArray, SetSizeAndRemoveAtReshapeTheArray) {
  CArray<int, int> order;
  order.SetSize(4);
  EXPECT_EQ(order.GetSize(), 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(order[i], 0) << "new elements are zero";
  for (int i = 0; i < 4; i++) order[i] = i * 10;
  // With {0, 10, 20, 30}, RemoveAt(1) leaves {0, 20, 30}, and RemoveAt(1, 2) then drops both tail
  // elements, leaving {0}.
  order.RemoveAt(1);
  order.RemoveAt(1, 2);
  ASSERT_EQ(order.GetSize(), 1);
  EXPECT_EQ(order[0], 0);
  order.SetSize(0);
  EXPECT_EQ(order.GetSize(), 0);
}

TEST(CArray, APositionOutsideIsAssertedAndThrown) {
  testing_support::TraceCapture trace;
  CArray<HANDLE, HANDLE> handles;
  handles.Add(nullptr);
  // Reports whether the call threw a CInvalidArgException; the caught exception is heap-allocated
  // and must be freed with Delete, and any other exception type passes through.
  const auto throwsInvalidArgument = [](auto call) {
    try {
      call();
    } catch (CInvalidArgException* error) {
      error->Delete();
      return true;
    }
    return false;
  };
  EXPECT_TRUE(throwsInvalidArgument([&] { handles.GetAt(1); }));
  EXPECT_TRUE(throwsInvalidArgument([&] { handles[-1]; }));
  EXPECT_TRUE(throwsInvalidArgument([&] { handles.ElementAt(7); }));
  EXPECT_TRUE(throwsInvalidArgument([&] { handles.SetAt(1, nullptr); }));
  EXPECT_TRUE(throwsInvalidArgument([&] { handles.RemoveAt(0, 2); }));
  EXPECT_TRUE(throwsInvalidArgument([&] { handles.SetSize(-1); }));
  // Each of the six bad calls is both asserted and thrown, so the capture sees exactly six.
  EXPECT_EQ(trace.AssertionCount(), 6);
  EXPECT_EQ(handles.GetSize(), 1) << "nothing changed";
}

}  // namespace
