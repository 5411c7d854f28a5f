/*
 * Pins down, byte for byte, the text that goes into a lot: line ends, the start of an event,
 * escaping and the two lot layouts. Events enter as a file that is read and checked, lose their
 * prolog, and are copied unchanged into the envelope. The last two tests cover how the signing
 * library is missed, once at the binding and once in the started program.
 */
#include "lottools/common/LotWriter.h"
#include "lottools/common/SigningLibrary.h"
#include "TestFiles.h"

#include <QTemporaryDir>

using namespace esocial::lottools;

TEST(LotWriter, LinesEndInCrLfWhateverTheFileUsed) {
    // LF, CR LF and a lone CR each count as one line end, and a last line without one gets it.
    // Empty input stays empty rather than becoming one blank line.
    struct Case { const char* in; const char* out; } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"", ""},
        {"\n\n", "\r\n\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(withCrLf(c.in), c.out) << c.in;
    // The CR LF pair separates once, and the unterminated "c" still counts as a line.
    EXPECT_EQ(splitLines("a\r\nb\nc").size(), 3u);
}

TEST(LotWriter, EventTextStartsAtTheDocumentElement) {
    // The byte order mark, the declaration and the line break after it are dropped, because the
    // text is later placed inside another document.
    EXPECT_EQ(eventText("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<eSocial x=\"1\"/>\n"), "<eSocial x=\"1\"/>\r\n");
    EXPECT_EQ(eventText("no root here"), "no root here\r\n");
}

TEST(LotWriter, OneEventoPerFileWithTheEventsOwnId) {
    // The empty fifth value leaves nrInsc out of ideTransmissor; the sixth is the Id for events
    // that have none of their own.
    LotHeader h{"1", "1", "12345678", "1", "", "IDGRID"};
    const std::string lot = lotMessage(h, {{"ID1", "<eSocial>a</eSocial>\r\n", "a.xml"}, {"", "<eSocial>b</eSocial>\r\n", "b.xml"}});
    EXPECT_EQ(lot,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">"
              "<envioLoteEventos grupo=\"1\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>"
              "<ideTransmissor><tpInsc>1</tpInsc></ideTransmissor><eventos>"
              "<evento Id=\"ID1\"><eSocial>a</eSocial>\r\n</evento>"
              "<evento Id=\"IDGRID\"><eSocial>b</eSocial>\r\n</evento>"
              "</eventos></envioLoteEventos></eSocial>");
}

TEST(LotWriter, AttributeValuesAreEscaped) {
    // Each input character is escaped once, so the ampersand of an inserted entity is not escaped
    // again.
    EXPECT_EQ(attributeText("a\"<&>b"), "a&quot;&lt;&amp;&gt;b");
}

TEST(LotWriter, OlderLayoutCopiesSignedTextsFromTheirRoot) {
    LotHeader h{"0", "0", "0", "0", "0", "0"};
    // This function takes whole signed files, so it must strip the mark and declaration itself.
    const std::string lot = oldLotMessage(h, {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<eSocial>x</eSocial>\r\n"});
    EXPECT_EQ(lot,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<eSocial xmlns=\"http://www.esocial.gov.br/schema/empregador/lote/eventos/envio/v1_0_0\"  grupo=\"0\">"
              "<EnvioLoteEventos><IdeEmpregador><TpInsc>0</TpInsc><NrInsc>0</NrInsc></IdeEmpregador>"
              "<IdeTransmissor><TpInsc>0</TpInsc><NrInsc>0</NrInsc></IdeTransmissor><Eventos><Id>0</Id></Eventos>"
              "<eSocial>x</eSocial>\r\n</EnvioLoteEventos></eSocial>");
}

TEST(LotWriter, OlderLayoutSizeLimitIsFiveHundredThousandBytes) {
    // The limit is inclusive and decimal: 500 times 1000, not 1024.
    EXPECT_FALSE(oldLotTooLarge(500000));
    EXPECT_TRUE(oldLotTooLarge(500001));
}

TEST(LotWriter, ReadEventFileRefusesWhatIsNotAnEvent) {
    QTemporaryDir dir;
    const std::filesystem::path bad = std::filesystem::path(dir.path().toStdString()) / "bad.xml";
    // The open inner element makes the parser fail, while the next file is well formed but has the
    // wrong root.
    lottest::writeFile(bad, "<eSocial><unclosed></eSocial>");
    EXPECT_THROW(readEventFile(bad.string()), std::runtime_error);
    const std::filesystem::path other = std::filesystem::path(dir.path().toStdString()) / "other.xml";
    lottest::writeFile(other, "<html/>");
    EXPECT_THROW(readEventFile(other.string()), std::runtime_error);
    EXPECT_THROW(readEventFile((std::filesystem::path(dir.path().toStdString()) / "missing.xml").string()),
                 std::runtime_error);
    const std::filesystem::path good = std::filesystem::path(dir.path().toStdString()) / "good.xml";
    lottest::writeFile(good, lottest::eventXml("ID123"));
    const LotEvent ev = readEventFile(good.string());
    EXPECT_EQ(ev.id, "ID123");
    // Searching backwards from position 0 can only match at the start.
    EXPECT_EQ(ev.text.rfind("<eSocial", 0), 0u);
}

TEST(SigningLibraryBinding, MissingLibraryIsReportedByName) {
    try {
        SigningLibrary lib("/nonexistent/libbelcora.so");
        FAIL() << "loaded a library that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/libbelcora.so"), std::string::npos);
    }
}

TEST(QuarlenProgram, DoesNotStartWithoutTheSigningLibraryAndSaysWhy) {
    QTemporaryDir dir;
    // Alone in an empty directory, the copy has no library beside it.
    const std::filesystem::path copy = std::filesystem::path(dir.path().toStdString()) / "quarlen";
    std::filesystem::copy_file(ESOCIAL_BIN_DIR "/quarlen", copy);
    const esocial::testsupport::ShellResult r =
        esocial::testsupport::RunShell("QT_QPA_PLATFORM=offscreen '" + copy.string() + "'");
    const int status = r.status;
    const std::string& out = r.output;
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("libbelcora.so"), std::string::npos) << out;
    EXPECT_NE(out.find("não pode ser iniciado"), std::string::npos) << out;
}
