// What the fuzz targets share: the rule for failures that are answers, not findings.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace esocial::fuzz {

// A broken invariant: report it and stop, so that the fuzzer (or the replay) records the input.
[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Runs `step`; an exception that reports bad input is an answer, one that reports exhausted
// memory (or an impossible size) is a finding. Returns whether the step succeeded.
template <class Step>
bool Answered(Step step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    Finding("memory exhausted");
  } catch (const std::length_error& e) {
    Finding(std::string("length error: ") + e.what());
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace esocial::fuzz
