#include "WM_KwRandomGenerators.h"

#include <afx.h>

#include <cmath>

namespace {

const int32_t kMask = 123459876;
const int32_t kMultiplier = 16807;
const int32_t kModulus = 2147483647;
const int32_t kQuotient = 127773;
const int32_t kRemainder = 2836;
const double kScale = 1.0 / 2147483647;
// A pair falls inside the unit circle with probability pi/4; a thousand misses in a row
// happen only on a generator that is stuck.
const int kMaxPairs = 1000;

}  // namespace

double CKwRandomGenerator::s_dSpareGaussian = 0.0;
int CKwRandomGenerator::s_bHaveSpareGaussian = 0;

CKwRandomGenerator::CKwRandomGenerator() : m_nState(0) {}

CKwRandomGenerator::~CKwRandomGenerator() {}

void CKwRandomGenerator::SetSeed(int seed) {
  ASSERT(seed != kMask);
  m_nState = seed;
}

double CKwRandomGenerator::Uniform() {
  int32_t state = m_nState ^ kMask;
  const int32_t k = state / kQuotient;
  state = kMultiplier * (state - k * kQuotient) - kRemainder * k;
  if (state < 0) state += kModulus;
  const double result = kScale * state;
  m_nState = state ^ kMask;
  return result;
}

double CKwRandomGenerator::Gaussian() {
  if (s_bHaveSpareGaussian) {
    s_bHaveSpareGaussian = 0;
    return s_dSpareGaussian;
  }
  double x = 0.0, y = 0.0, rsq = 0.0;
  int pairs = 0;
  do {
    if (++pairs > kMaxPairs) return 0.0;
    x = 2.0 * Uniform() - 1.0;
    y = 2.0 * Uniform() - 1.0;
    rsq = x * x + y * y;
  } while (rsq >= 1.0 || rsq == 0.0);
  const double fac = sqrt(-2.0 * log(rsq) / rsq);
  s_dSpareGaussian = x * fac;
  s_bHaveSpareGaussian = 1;
  return y * fac;
}
