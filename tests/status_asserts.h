// Assertions on a Status or Result that show the failure's text when they fail:
//   ASSERT_OK(save(s));  EXPECT_OK(controlFecha(...)) << caso;
#pragma once

#include <gtest/gtest.h>

#include "platform/status.h"

namespace tarvelo::test_support {

inline ::testing::AssertionResult esOk(const Status& s) {
  if (s.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "failed: " << s.message();
}
template <class T>
::testing::AssertionResult esOk(const Result<T>& r) {
  return esOk(r.status());
}

}  // namespace tarvelo::test_support

#define ASSERT_OK(expr) ASSERT_TRUE(::tarvelo::test_support::esOk(expr))
#define EXPECT_OK(expr) EXPECT_TRUE(::tarvelo::test_support::esOk(expr))
