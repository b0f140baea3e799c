#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A rule an input broke: said on standard error, then the run ends as a crash would, so that the
// fuzzer keeps the input and the replay fails.
[[noreturn]] inline void FuzzFailure(const std::string& what) {
  std::fprintf(stderr, "fuzz rule broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_REQUIRE(condition, what)   \
  do {                                  \
    if (!(condition)) FuzzFailure(what); \
  } while (false)
