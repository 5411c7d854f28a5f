// Signs a document the way one signing call does (parse, the signature profile, write), with a
// key and self-signed certificate made for the benchmark instead of the user's store.
#pragma once

#include <memory>
#include <string>

namespace belcora::bench {

class BenchSigner {
public:
    BenchSigner();
    // The key and certificate of two PEM files, so another signer can sign with the same key.
    BenchSigner(const std::string& keyPemFile, const std::string& certPemFile);
    ~BenchSigner();
    // Parses `bytes`, signs the document element and returns the written document.
    std::string sign(const std::string& bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace belcora::bench
