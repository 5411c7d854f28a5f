// The checks behind the NF-e key functions, one table per check.
#include <gtest/gtest.h>

#include "nfe/NfeKey.h"

namespace nfe = belcora::nfe;

namespace {

struct Case {
    const char* text;
    bool accepted;
};

// Takes the check as a plain function pointer, so one loop serves every table. The quotes in the
// failure message make blank and empty inputs visible.
void expectTable(bool (*check)(std::string_view), std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(check(c.text), c.accepted) << '"' << c.text << '"';
}

// Accepts what fits a signed 32-bit integer: 2147483647 passes and 2147483648 does not. Leading
// blanks are allowed but trailing ones are not, which lets a number such as " 1" pass here and
// still fail at the check digit.
TEST(BelcoraNfeChecks, Numero) {
    expectTable(nfe::fncValidaNumero,
                {{"123", true}, {"  42", true}, {"-5", true}, {"+7", true}, {"2147483647", true},
                 {"-2147483648", true}, {"2147483648", false}, {"9999999999", false}, {"", false},
                 {"   ", false}, {"12a", false}, {"12 ", false}, {"-", false}, {"0x1A", false}});
}

TEST(BelcoraNfeChecks, UF) {
    // 34 lies between accepted codes and is refused, so a simple range test would not do.
    expectTable(nfe::fncValidaUF, {{"11", true}, {"35", true}, {"53", true}, {"10", false},
                                   {"34", false}, {"", false}, {" 35", false}, {"350", false}});
}

TEST(BelcoraNfeChecks, ModeloIsExactAndCaseSensitive) {
    expectTable(nfe::fncValidaModelo, {{"55", true}, {"2B", true}, {"09", true}, {"01", true},
                                       {"2b", false}, {"56", false}, {"5", false}, {"  ", false},
                                       {"55 ", false}});
}

TEST(BelcoraNfeChecks, AAMM) {
    // Year comes first, then month. 0001 has a good month and fails for year 00 alone; 1800 fails
    // for month 00 alone.
    expectTable(nfe::fncValidaAAMM, {{"1803", true}, {"9912", true}, {"0101", true},
                                     {"0013", false}, {"1800", false}, {"0001", false},
                                     {"180", false}, {"18031", false}, {"    ", false},
                                     {"ab03", false}});
}

TEST(BelcoraNfeChecks, CNPJ) {
    // Punctuation is ignored when checking. "0" becomes fourteen zeros, whose weighted sums are 0
    // and so match both check digits.
    expectTable(nfe::fncValidaCNPJ,
                {{"11222333000181", true}, {"11.222.333/0001-81", true}, {"11222333000182", false},
                 {"11.222.333/0001-80", false}, {"", false}, {"   ", false},
                 // fewer than 14 digits are completed with zeros, which the check digits accept
                 {"0", true}});
}

TEST(BelcoraNfeChecks, SomenteCaracteresKeepsAllowedInOrderUpToLimit) {
    EXPECT_EQ(nfe::fncSomenteCaracteres("a1-b2/c3", "0123456789"), "123");
    // The lower-case letters match the upper-case set but come back in their original case.
    EXPECT_EQ(nfe::fncSomenteCaracteres("abC", "ABC"), "abC");  // compared in upper case
    // The result stops at 255 characters: 300 allowed ones go in and the last 45 are dropped.
    EXPECT_EQ(nfe::fncSomenteCaracteres(std::string(300, '7'), "7").size(), 255u);
}

TEST(BelcoraNfeCheckDigit, Examples) {
    EXPECT_EQ(nfe::fncDVNFe("123"), "6");
    EXPECT_EQ(nfe::fncDVNFe("1"), "9");
    EXPECT_EQ(nfe::fncDVNFe("0000000000"), "0");
    EXPECT_EQ(nfe::fncDVNFe(""), "0");
    EXPECT_EQ(nfe::fncDVNFe("3518031122233300018155001000000123123456789"), "7");
    // Any character that is not a digit throws, even a leading blank. Callers have to catch
    // KeyError, since no digit is returned.
    EXPECT_THROW(nfe::fncDVNFe("12a"), nfe::KeyError);
    EXPECT_THROW(nfe::fncDVNFe(" 12"), nfe::KeyError);
}

}  // namespace
