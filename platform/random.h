#pragma once
// The C library's pseudo-random generator as the programs know it: whole numbers 0 to
// RAND_MAX_15 = 32767, the same sequence for the same seed. Here the C library's own rand()
// reaches 2147483647, which the programs' arithmetic does not expect.

constexpr int RAND_MAX_15 = 32767;

void SeedRandom(unsigned seed);
// Uniform in 0..32767.
int DrawRandom();
