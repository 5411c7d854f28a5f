// libbelcora.so seen from a host program: loaded with dlopen by a C host, every export called
// through the names of include/belcora.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "CHost.h"

namespace {

// ESOCIAL_BIN_DIR has to be a string literal set by the build, because it is joined to the file
// name at compile time.
const char* const kLibrary = ESOCIAL_BIN_DIR "/libbelcora.so";

// The library is loaded once for the suite, and the tests share the table of function pointers.
// They only call through it, so they can run in any order.
class BelcoraExports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char error[512] = {};
        // A failed load ends the suite setup here with the loader's text, which the zeroed buffer
        // keeps printable even if nothing was written.
        ASSERT_EQ(belcora_host_load(&api_, kLibrary, error, sizeof error), 0) << error;
    }
    static BelcoraApi api_;
};
BelcoraApi BelcoraExports::api_{};

// Takes ownership of a malloc'd text from the library.
std::string take(char* text) {
    // The guard frees the text after the return value has been copied from it. For null the
    // deleter is not run, and "<null>" is returned so that a comparison fails readably instead of
    // crashing. Pass only heap text here, and each pointer once.
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string("<null>");
}

// Compares the library's dynamic symbol table with a fixed list, so a helper symbol that becomes
// visible fails the test just as a lost export does.
TEST_F(BelcoraExports, ExportsExactlyTheHeaderNames) {
    const std::string command = "nm -D --defined-only " + std::string(kLibrary);
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], type[8], name[900];
        // A defined symbol prints as address, type and name, so lines with fewer fields are
        // skipped. Each width is one less than its array, leaving room for the terminating zero.
        if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3) names.insert(name);
    }
    // pclose returns the exit status of nm. A missing tool or library stops the test here rather
    // than as a puzzling difference between name sets.
    ASSERT_EQ(::pclose(pipe), 0);
    const std::set<std::string> expected = {
        "fncAssinarXML",     "fncAssinarXMLidx",  "fncAssinarXMLPath", "fncAssinarXMLPathidx",
        "fncGeraChave_v110", "fncGeraChave_v200", "fncDVNFe",          "DllGetClassObject",
        "DllCanUnloadNow",   "DllRegisterServer", "DllUnregisterServer"};
    EXPECT_EQ(names, expected);
}

TEST_F(BelcoraExports, ComEntryPointsHaveNothingBehindThem) {
    // A non-null marker that is never dereferenced: finding null afterwards proves that the call
    // cleared the pointer itself.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(api_.DllGetClassObject(nullptr, nullptr, &object), BELCORA_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(api_.DllGetClassObject(nullptr, nullptr, nullptr), BELCORA_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(api_.DllCanUnloadNow(), BELCORA_S_OK);
    EXPECT_EQ(api_.DllRegisterServer(), BELCORA_S_OK);
    EXPECT_EQ(api_.DllUnregisterServer(), BELCORA_S_OK);
}

// ---- NF-e keys ----

struct KeyCase {
    const char* what;
    // Passed in this order to the 2.00 call; the 1.10 call leaves out tpEmis.
    const char *uf, *aamm, *cnpj, *modelo, *serie, *numero, *tpEmis, *codigo;
    // Asks for the check digit at the end of the key. Without it the key is the plain joined
    // fields.
    bool digit;
    const char* v110;  // expected text of the 1.10 layout (tpEmis not passed)
    const char* v200;  // expected text of the 2.00 layout
};

// Its last two digits are valid check digits: the first weighted sum is 102, remainder 3 by 11,
// giving 8; the second is 120, remainder 10, giving 1. Changing the final 1 to 2 makes the
// rejected CNPJ used below.
constexpr const char* kCnpj = "11222333000181";

// Fields are joined without padding: 35, 1803, the CNPJ, 55, 001, 000000123, then 123456789, with
// tpEmis 1 before that last field in 2.00 only. The extra digit changes the check digit from 7 to
// 3. Most error texts differ between layouts by one blank after the code, so both are spelled out.
// When two fields are bad, the row with number x and state 99 fixes which one is reported.
const KeyCase kKeyCases[] = {
    {"valid with check digit", "35", "1803", kCnpj, "55", "001", "000000123", "1", "123456789",
     true, "35180311222333000181550010000001231234567897",
     "351803112223330001815500100000012311234567893"},
    {"valid without check digit", "35", "1803", kCnpj, "55", "001", "000000123", "1",
     "123456789", false, "3518031122233300018155001000000123123456789",
     "35180311222333000181550010000001231123456789"},
    {"one-character series stays one character", "35", "1803", kCnpj, "55", "1", "123", "1",
     "9", false, "351803112223330001815511239", "3518031122233300018155112319"},
    {"CNPJ with punctuation is joined as passed", "35", "1803", "11.222.333/0001-81", "55", "1",
     "1", "1", "1", false, "35180311.222.333/0001-8155111",
     "35180311.222.333/0001-81551111"},
    {"bad number and bad state: the number decides", "99", "1803", kCnpj, "55", "1", "x", "1",
     "1", true, "-2 ERRO: Número do Documento Fiscal Inválido!",
     "-2  ERRO: Número do Documento Fiscal Inválido!"},
    {"numeric code too long", "35", "1803", kCnpj, "55", "1", "1", "1", "12345678901", true,
     "-3 ERRO: Código Numérico que compõe a Chave de Acesso Inválido!",
     "-3  ERRO: Código Numérico que compõe a Chave de Acesso Inválido!"},
    {"one-character model", "35", "1803", kCnpj, "5", "1", "1", "1", "1", true,
     "-4 ERRO: Modelo Inválido!", "-4  ERRO: Modelo Inválido!"},
    {"state code", "36", "1803", kCnpj, "55", "1", "1", "1", "1", true, "-5 ERRO: UF Inválida!",
     "-5  ERRO: UF Inválida!"},
    {"CNPJ check digit", "35", "1803", "11222333000182", "55", "1", "1", "1", "1", true,
     "-6 ERRO: CNPJ Inválido!", "-6  ERRO: CNPJ Inválido!"},
    {"model in lower case", "35", "1803", kCnpj, "2b", "1", "1", "1", "1", true,
     "-7 ERRO: Modelo de Documento Fiscal Inválido!",
     "-7  ERRO: Modelo de Documento Fiscal Inválido!"},
    {"series of four characters", "35", "1803", kCnpj, "55", "0001", "1", "1", "1", true,
     "-8 ERRO: Série de Documento Fiscal Inválido!",
     "-8  ERRO: Série de Documento Fiscal Inválido!"},
    {"empty series", "35", "1803", kCnpj, "55", "", "1", "1", "1", true,
     "-8 ERRO: Série de Documento Fiscal Inválido!",
     "-8  ERRO: Série de Documento Fiscal Inválido!"},
    {"month 13", "35", "0013", kCnpj, "55", "1", "1", "1", "1", true,
     "-9 ERRO: Data de Documento Fiscal Inválida!",
     "-9  ERRO: Data de Documento Fiscal Inválida!"},
    {"year 00", "35", "0001", kCnpj, "55", "1", "1", "1", "1", true,
     "-9 ERRO: Data de Documento Fiscal Inválida!",
     "-9  ERRO: Data de Documento Fiscal Inválida!"},
    {"emission form (2.00 only)", "35", "1803", kCnpj, "55", "1", "1", "x", "1", false,
     "3518031122233300018155111", "-10 ERRO: Forma de emissão da NF-e!"},
    {"blank-led number cannot take a check digit", "35", "1803", kCnpj, "55", "1", " 1", "1",
     "1", true,
     "-1 ERRO: Erro durante o processo de geração da chave de acesso. Verifique: ' ' is not a "
     "valid integer value",
     "-1 ERRO: Erro durante o processo de geração da chave de acesso. Verifique: ' ' is not a "
     "valid integer value"},
};

TEST_F(BelcoraExports, GeraChaveTable) {
    for (const auto& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        char* out = nullptr;
        // Rejected fields still return BELCORA_S_OK; the refusal is only in the text, so callers
        // must read it.
        ASSERT_EQ(api_.fncGeraChave_v110(c.uf, c.aamm, c.cnpj, c.modelo, c.serie, c.numero,
                                         c.codigo, c.digit, &out),
                  BELCORA_S_OK);
        EXPECT_EQ(take(out), c.v110);
        // The first text has been freed by now. Without the reset, a second call that wrote
        // nothing would make take free it again.
        out = nullptr;
        ASSERT_EQ(api_.fncGeraChave_v200(c.uf, c.aamm, c.cnpj, c.modelo, c.serie, c.numero,
                                         c.tpEmis, c.codigo, c.digit, &out),
                  BELCORA_S_OK);
        EXPECT_EQ(take(out), c.v200);
    }
}

TEST_F(BelcoraExports, CheckDigit) {
    const struct {
        // The digits follow modulo 11 with weights 2 to 9 from the right. For 123 the sum is 3*2 +
        // 2*3 + 1*4 = 16, remainder 5, and 11 - 5 = 6. A sum of zero, as for the empty key, gives
        // 0.
        const char* key;
        const char* digit;
    } cases[] = {{"123", "6"}, {"1", "9"}, {"0000000000", "0"}, {"", "0"},
                 {"3518031122233300018155001000000123123456789", "7"}};
    for (const auto& c : cases) {
        char* out = nullptr;
        ASSERT_EQ(api_.fncDVNFe(c.key, &out), BELCORA_S_OK) << c.key;
        EXPECT_EQ(take(out), c.digit) << c.key;
    }
    // This array is not heap memory, so it must never reach take. Comparing the pointer shows that
    // a failed call leaves the caller's variable alone.
    char sentinel[] = "untouched";
    char* out = sentinel;
    EXPECT_EQ(api_.fncDVNFe("12a4", &out), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(out, sentinel);
}

TEST_F(BelcoraExports, NullArgumentsGiveErrorResults) {
    char* out = nullptr;
    EXPECT_EQ(api_.fncDVNFe(nullptr, &out), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(api_.fncDVNFe("1", nullptr), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(api_.fncGeraChave_v110(nullptr, "1803", kCnpj, "55", "1", "1", "1", 1, &out),
              BELCORA_E_UNEXPECTED);
    // Unlike fncDVNFe with a bad key, a failing key call also hands back an error text, which the
    // caller must free. rfind from position 0 tests for a prefix.
    EXPECT_EQ(take(out).rfind("-1 ERRO:", 0), 0u);
    EXPECT_EQ(api_.fncGeraChave_v110("35", "1803", kCnpj, "55", "1", "1", "1", 1, nullptr),
              BELCORA_E_UNEXPECTED);
    out = nullptr;
    EXPECT_EQ(api_.fncGeraChave_v200("35", "1803", kCnpj, "55", "1", "1", nullptr, "1", 1, &out),
              BELCORA_E_UNEXPECTED);
    EXPECT_EQ(take(out).rfind("-1 ERRO:", 0), 0u);

    BelcoraText text{nullptr, 0};
    EXPECT_EQ(api_.fncAssinarXML(nullptr, &text), BELCORA_E_UNEXPECTED);
    // Even with a null list the output receives an allocated text, so it is released like a
    // successful result.
    EXPECT_EQ(take(text.data), "-1  Erro durante assinatura da eSocial");
    BelcoraStringList list{nullptr, 0};
    EXPECT_EQ(api_.fncAssinarXML(&list, nullptr), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(api_.fncAssinarXMLidx(&list, 0, nullptr), BELCORA_E_UNEXPECTED);

    // Starts at 0 so that the -1 below can only come from the call.
    int32_t code = 0;
    EXPECT_EQ(api_.fncAssinarXMLPath(nullptr, &code), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(api_.fncAssinarXMLPath("/tmp/x.xml", nullptr), BELCORA_E_UNEXPECTED);
    EXPECT_EQ(api_.fncAssinarXMLPathidx(nullptr, 0, &code), BELCORA_E_UNEXPECTED);
}

TEST_F(BelcoraExports, MissingFileGivesMinusThreeWithoutTouchingAnything) {
    const char* missing = "/nonexistent-folder/evento.xml";
    int32_t code = 0;
    // A missing file is reported through the code while the status stays BELCORA_S_OK. The code is
    // set back to 0 before each call so that an earlier -3 cannot pass for a new one.
    EXPECT_EQ(api_.fncAssinarXMLPath(missing, &code), BELCORA_S_OK);
    EXPECT_EQ(code, -3);
    code = 0;
    EXPECT_EQ(api_.fncAssinarXMLPathidx(missing, 0, &code), BELCORA_S_OK);
    EXPECT_EQ(code, -3);
    code = 0;
    EXPECT_EQ(api_.fncAssinarXMLPath("/tmp", &code), BELCORA_S_OK);  // a folder is no file
    EXPECT_EQ(code, -3);
}

}  // namespace
