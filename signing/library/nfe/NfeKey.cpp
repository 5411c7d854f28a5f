/*
 * Builds the access key of an NF-e from its parts, and checks those parts. Both layouts run
 * firstFailure, join the parts as given without padding, and let finishKey append the check digit
 * of fncDVNFe. Failures are returned in the same string as the key: they begin with "-" and a
 * code, while a key begins with the two digits of its state, so callers must look at the first
 * character.
 */
#include "NfeKey.h"

#include <array>

#include "signing/library/common/LibraryFiles.h"

namespace belcora::nfe {
namespace {

constexpr std::array<std::string_view, 27> kStates = {
    "11", "12", "13", "14", "15", "16", "17", "21", "22", "23", "24", "25", "26", "27",
    "28", "29", "31", "32", "33", "35", "41", "42", "43", "50", "51", "52", "53"};

// Compared exactly, so "2B" is found and "2b" is not. The order does not matter, as inTable reads
// from the start.
constexpr std::array<std::string_view, 28> kModels = {
    "24", "14", "15", "16", "13", "10", "11", "09", "08", "17", "25", "01", "06", "03",
    "21", "04", "22", "07", "02", "20", "18", "2B", "2C", "2D", "26", "27", "33", "55"};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool blank(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

template <std::size_t N>
bool inTable(const std::array<std::string_view, N>& table, std::string_view value) {
    for (auto entry : table)
        if (entry == value) return true;
    return false;
}

// Check digit of one CNPJ position: weighted sum of the digits, modulo 11.
int cnpjDigit(const std::string& digits, std::string_view weights) {
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * (weights[i] - '0');
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The texts of the failing checks, in check order, behind their codes -2 to -9. The 1.10 layout
// puts one blank after the code, the 2.00 layout two.
constexpr std::array<std::string_view, 8> kCheckTexts = {
    "ERRO: Número do Documento Fiscal Inválido!",
    "ERRO: Código Numérico que compõe a Chave de Acesso Inválido!",
    "ERRO: Modelo Inválido!",
    "ERRO: UF Inválida!",
    "ERRO: CNPJ Inválido!",
    "ERRO: Modelo de Documento Fiscal Inválido!",
    "ERRO: Série de Documento Fiscal Inválido!",
    "ERRO: Data de Documento Fiscal Inválida!"};

constexpr std::string_view kTpEmisMessage = "-10 ERRO: Forma de emissão da NF-e!";
constexpr std::string_view kGenerationFailed =
    "-1 ERRO: Erro durante o processo de geração da chave de acesso. Verifique: ";

// The checks shared by both layouts: the position of the first failing one in kCheckTexts, or
// -1 when every part passed.
int firstFailure(const KeyParts& p) {
    if (!fncValidaNumero(p.numero)) return 0;
    if (!fncValidaNumero(p.codigo)) return 1;
    // The length has its own code: a model of the wrong length gives -4, while two characters
    // missing from the table give -7 further down.
    if (p.modelo.size() != 2) return 2;
    if (!fncValidaUF(p.uf)) return 3;
    if (!fncValidaCNPJ(p.cnpj)) return 4;
    if (!fncValidaModelo(p.modelo)) return 5;
    if (p.serie.empty() || p.serie.size() > 3 || !fncValidaNumero(p.serie)) return 6;
    if (!fncValidaAAMM(p.aamm)) return 7;
    return -1;
}

// Position 0 is code -2, so a failing CNPJ at position 4 reads "-6", the separator, and its text.
std::string failureText(int failure, std::string_view separator) {
    std::string text = "-";
    text += std::to_string(failure + 2);
    text += separator;
    text += kCheckTexts[static_cast<std::size_t>(failure)];
    return text;
}

std::string finishKey(std::string key, bool includeCheckDigit) {
    if (!includeCheckDigit) return key;
    // Parts that passed their checks can still hold a character that is not a digit, such as model
    // "2B" or a CNPJ with its dots. fncDVNFe raises on it, and the caller gets the -1 text instead
    // of a key. Without the check digit such a key is returned as it is.
    try {
        return key + fncDVNFe(key);
    } catch (const KeyError& e) {
        return std::string(kGenerationFailed) + e.what();
    }
}

}  // namespace

// Letters are raised only for the comparison and kept as they were, so letters in `allowed` must
// be upper case to match. The result stops at 255 bytes.
std::string fncSomenteCaracteres(std::string_view text, std::string_view allowed) {
    std::string kept;
    for (char c : text) {
        if (kept.size() >= 255) break;
        if (allowed.find(upper(c)) != std::string_view::npos) kept.push_back(c);
    }
    return kept;
}

// The parsed value is discarded; only whether the text parses counts.
bool fncValidaNumero(std::string_view text) {
    int ignored = 0;
    return !blank(text) && belcora::common::parseInt32(text, ignored);
}

bool fncValidaUF(std::string_view text) {
    if (text.empty()) return false;
    std::string up;
    for (char c : text) up.push_back(upper(c));
    return inTable(kStates, up);
}

bool fncValidaModelo(std::string_view text) { return !blank(text) && inTable(kModels, text); }

bool fncValidaAAMM(std::string_view text) {
    // The length test keeps both substr calls within the text. "2412" passes as year 24, month 12;
    // "2413" and "0012" do not.
    if (blank(text) || text.size() != 4) return false;
    int year = 0, month = 0;
    if (!belcora::common::parseInt32(text.substr(0, 2), year) || !belcora::common::parseInt32(text.substr(2, 2), month))
        return false;
    return year >= 1 && year <= 99 && month >= 1 && month <= 12;
}

bool fncValidaCNPJ(std::string_view text) {
    if (blank(text)) return false;
    // Punctuation is dropped, digits after the 14th are ignored, and a short text is filled with
    // zeros on the right so that the positions read below exist.
    std::string digits = fncSomenteCaracteres(text, "0123456789").substr(0, 14);
    digits.resize(14, '0');
    // For 11222333000181 the weighted sum is 102, remainder 3, digit 8; with that 8 appended the
    // second sum is 120, remainder 10, digit 1.
    const int first = cnpjDigit(digits, "543298765432");
    const int second = cnpjDigit(digits.substr(0, 12) + static_cast<char>('0' + first),
                                 "6543298765432");
    return first == digits[12] - '0' && second == digits[13] - '0';
}

// Weights run from 2 to 9 from the rightmost digit and then start again at 2. For "123" the sum is
// 3*2 + 2*3 + 1*4 = 16, remainder 5, so the digit is 6. An empty key gives "0".
std::string fncDVNFe(std::string_view key) {
    int sum = 0;
    int weight = 2;
    for (auto it = key.rbegin(); it != key.rend(); ++it) {
        if (*it < '0' || *it > '9')
            throw KeyError("'" + std::string(1, *it) + "' is not a valid integer value");
        sum += weight * (*it - '0');
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return std::to_string(r < 2 ? 0 : 11 - r);
}

std::string fncGeraChave_v110(const KeyParts& p, bool includeCheckDigit) {
    if (const int failure = firstFailure(p); failure >= 0) return failureText(failure, " ");
    std::string key;
    for (auto part : {p.uf, p.aamm, p.cnpj, p.modelo, p.serie, p.numero, p.codigo}) key += part;
    return finishKey(std::move(key), includeCheckDigit);
}

std::string fncGeraChave_v200(const KeyParts& p, bool includeCheckDigit) {
    if (const int failure = firstFailure(p); failure >= 0) return failureText(failure, "  ");
    // Checked after the shared parts, so code -10 means that all of those passed. This layout puts
    // tpEmis between numero and codigo; the 1.10 layout neither checks nor writes it.
    if (!fncValidaNumero(p.tpEmis)) return std::string(kTpEmisMessage);
    std::string key;
    for (auto part : {p.uf, p.aamm, p.cnpj, p.modelo, p.serie, p.numero, p.tpEmis, p.codigo})
        key += part;
    return finishKey(std::move(key), includeCheckDigit);
}

}  // namespace belcora::nfe
