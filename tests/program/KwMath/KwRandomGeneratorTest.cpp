/*
 * Checks CKwRandomGenerator: its Uniform sequence against the minimal standard multiplier 16807
 * modulo 2147483647, the open range (0, 1), the seeds that stick at zero, and the pairs of
 * Gaussian deviates. The state is kept XORed with kMask, so tests XOR m_nState with kMask to read
 * the plain value. The spare Gaussian flag is static and shared by all instances, so the fixture
 * clears it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WM_KwRandomGenerators.h"
#include "support/TraceCapture.h"

namespace {

// The value XORed into the state: a seed of 1 ^ kMask sets the plain state 1.
const int32_t kMask = 123459876;

class KwRandomGenerator : public ::testing::Test {
 protected:
  // The spare is static, so a spare left by an earlier test would change the next test's first
  // Gaussian.
  void SetUp() override { CKwRandomGenerator::s_bHaveSpareGaussian = 0; }
};

TEST_F(KwRandomGenerator, FollowsTheMinimalStandardSequence) {
  CKwRandomGenerator generator;
  generator.SetSeed(1 ^ kMask);  // the unmasked state 1
  EXPECT_DOUBLE_EQ(generator.Uniform(), 16807.0 / 2147483647);
  EXPECT_EQ(generator.m_nState ^ kMask, 16807);
  // The comma operator draws first, then reads the state: 16807 squared modulo 2147483647 is
  // 282475249.
  EXPECT_EQ((generator.Uniform(), generator.m_nState ^ kMask), 282475249);
  for (int i = 2; i < 10000; i++) generator.Uniform();
  EXPECT_EQ(generator.m_nState ^ kMask, 1043618065) << "the published state after 10,000 draws";
}

TEST_F(KwRandomGenerator, DeviatesLieStrictlyBetweenZeroAndOne) {
  for (const int seed : {0, 1, -1, 42, -2147483647 - 1, 2147483647, 987654321}) {
    CKwRandomGenerator generator;
    generator.SetSeed(seed);
    for (int i = 0; i < 2000; i++) {
      const double u = generator.Uniform();
      ASSERT_GT(u, 0.0) << seed;
      ASSERT_LT(u, 1.0) << seed;
    }
  }
}

// Unmasked 0 and plus or minus 2147483647 are all 0 modulo 2147483647, so the state stays stuck at
// zero.
TEST_F(KwRandomGenerator, SeedsThatMaskToAStuckStateGiveZeroForEver) {
  for (const int32_t unmasked : {0, 2147483647, -2147483647}) {
    testing_support::TraceCapture trace;
    CKwRandomGenerator generator;
    const int32_t seed = unmasked ^ kMask;
    generator.SetSeed(seed);
    for (int i = 0; i < 3; i++) EXPECT_EQ(generator.Uniform(), 0.0);
    EXPECT_EQ(generator.m_nState, kMask);
    EXPECT_EQ(trace.AssertionFiles(),
              unmasked == 0 ? std::vector<std::string>{"WM_KwRandomGenerators.cpp"}
                            : std::vector<std::string>{})
        << "only the mask itself is asserted";
    EXPECT_EQ(generator.Gaussian(), 0.0) << "a stuck generator gives up";
    EXPECT_EQ(CKwRandomGenerator::s_bHaveSpareGaussian, 0);
  }
}

TEST_F(KwRandomGenerator, GeneratorsSeededAlikeDrawAlike) {
  CKwRandomGenerator a, b;
  a.SetSeed(-12345);
  b.SetSeed(-12345);
  for (int i = 0; i < 100; i++) ASSERT_EQ(a.Uniform(), b.Uniform());
}

// The twin repeats the polar method's draws: it rejects points outside the unit circle and the
// centre, then scales both coordinates by fac. A returns y * fac and stores x * fac as the shared
// spare.
TEST_F(KwRandomGenerator, GaussiansComeInPairsAndTheSpareIsShared) {
  CKwRandomGenerator a, b, twin;
  a.SetSeed(2024);
  twin.SetSeed(2024);
  b.SetSeed(7);

  // The pair the polar method makes from the twin's draws.
  double x, y, rsq;
  do {
    x = 2.0 * twin.Uniform() - 1.0;
    y = 2.0 * twin.Uniform() - 1.0;
    rsq = x * x + y * y;
  } while (rsq >= 1.0 || rsq == 0.0);
  const double fac = std::sqrt(-2.0 * std::log(rsq) / rsq);

  EXPECT_DOUBLE_EQ(a.Gaussian(), y * fac);
  EXPECT_EQ(a.m_nState, twin.m_nState);
  const int32_t stateOfB = b.m_nState;
  EXPECT_DOUBLE_EQ(b.Gaussian(), x * fac) << "the other instance receives the spare";
  EXPECT_EQ(b.m_nState, stateOfB) << "without drawing";
  b.Gaussian();
  EXPECT_NE(b.m_nState, stateOfB) << "then it draws a pair of its own";
}

// With 20000 draws, the mean's standard error is about 0.007 and the mean square's about 0.01, so
// the bounds allow roughly four and five of them.
TEST_F(KwRandomGenerator, GaussianDeviatesHaveMeanZeroAndVarianceOne) {
  CKwRandomGenerator generator;
  generator.SetSeed(31337);
  const int n = 20000;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < n; i++) {
    const double g = generator.Gaussian();
    sum += g;
    squares += g * g;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.03);
  EXPECT_NEAR(squares / n, 1.0, 0.05);
}

}  // namespace
