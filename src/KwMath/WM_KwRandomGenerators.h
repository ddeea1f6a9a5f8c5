#pragma once
// The minimal standard generator of Park and Miller (multiplier 16807, modulus 2^31 - 1,
// Schrage's factorisation, the state XOR-masked between draws), with normal deviates from
// the polar Box-Muller transform.
#include <cstdint>

class CKwRandomGenerator {
 public:
  CKwRandomGenerator();
  virtual ~CKwRandomGenerator();

  // The seed must not be the mask 123459876 (asserted; stored all the same).
  void SetSeed(int seed);
  // Strictly between 0 and 1, except for the seeds that leave the state at 0: then 0.0.
  double Uniform();
  // Mean 0, variance 1. The second value of each pair is kept for the next call on any
  // instance. A generator stuck at 0.0 gives 0.0 after a bounded number of tries.
  double Gaussian();

  int32_t m_nState;

  static double s_dSpareGaussian;
  static int s_bHaveSpareGaussian;
};
