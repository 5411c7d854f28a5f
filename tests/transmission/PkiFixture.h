// Base fixture of the transmission tests: test certificates made once per suite and a private
// folder per test.
#pragma once

#include "TestPki.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace esocial::testing {

class PkiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pki_ = std::make_unique<TestPki>(); }
    static void TearDownTestSuite() { pki_.reset(); }

    inline static std::unique_ptr<TestPki> pki_;
    TempFolder temp_;
    std::filesystem::path dir_ = temp_.Path();
};

}  // namespace esocial::testing
