// NF-e access key: checks of its parts, key assembly and the modulo-11 check digit.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace belcora::nfe {

// Raised by fncDVNFe for a key that holds something other than decimal digits.
class KeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps, in order, the characters of `text` whose upper-case form is in `allowed` (at most 255).
std::string fncSomenteCaracteres(std::string_view text, std::string_view allowed);

bool fncValidaNumero(std::string_view text);
bool fncValidaUF(std::string_view text);
bool fncValidaModelo(std::string_view text);
bool fncValidaAAMM(std::string_view text);
bool fncValidaCNPJ(std::string_view text);

// Check digit of a key; throws KeyError when a character is not a decimal digit.
std::string fncDVNFe(std::string_view key);

struct KeyParts {
    std::string_view uf, aamm, cnpj, modelo, serie, numero;
    std::string_view tpEmis;  // emission form: only in the 2.00 layout
    std::string_view codigo;
};

// Builds the key of the 1.10 layout (no emission form) or the 2.00 layout, or the result text
// of the first failing check. Never throws for bad input: failures are result texts.
std::string fncGeraChave_v110(const KeyParts& parts, bool includeCheckDigit);
std::string fncGeraChave_v200(const KeyParts& parts, bool includeCheckDigit);

}  // namespace belcora::nfe
