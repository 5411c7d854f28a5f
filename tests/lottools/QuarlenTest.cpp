/*
 * Drives the form through its button handlers on real files in a temporary folder, with a fake
 * signer and recorded dialogs in place of the library and the user. A test writes event files,
 * selects them, calls a handler, and then checks the messages shown and the bytes left on disk.
 * The same folder receives the lot, so refusals are checked by its absence or by an older lot
 * surviving. Answers from the service take another path: the open dialog supplies a file, whose
 * fields then appear in the grids or whose failure appears in the log.
 */
#include "lottools/quarlen/Quarlen.h"
#include "platform/forms/Dialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <memory>

using namespace esocial;
using namespace esocial::lottools;
namespace fs = std::filesystem;

namespace {

// Signs by appending a marker element; files whose name holds "cancel" are cancelled.
SigningLibrary::Result fakeSign(const std::string& bytes) {
    // The outcome depends on the bytes passed in: an event with the Id CANCEL comes back with the
    // library's cancel text and without signedOk being set.
    SigningLibrary::Result r;
    if (bytes.find("CANCEL") != std::string::npos) {
        r.text = "-2  Usuário cancelou a operação de assinatura\r\n";
        return r;
    }
    // Dropping the old prolog first keeps the result to a single declaration, since a new one is
    // put in front below.
    std::string text = eventText(bytes);
    // The marker goes before the last closing tag, so it lies inside the root. Text without that
    // tag would make insert throw std::out_of_range.
    text.insert(text.rfind("</eSocial>"), "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>");
    r.text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + text;
    r.signedOk = true;
    return r;
}

// Members are destroyed in reverse order, so the form goes first, then the dialog scope, then the
// dialogs it refers to, and the folder last. Keep the declarations in that order when adding to
// them.
class QuarlenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the form is built, because Qt widgets need an application object.
        lottest::app();
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        // Each request is recorded before it is answered. An open dialog returns openPath_, or a
        // cancel while that is empty; other dialogs are answered with OK, so no test waits for a
        // user.
        dialogs_ = std::make_unique<forms::CallbackDialogs>([this](const forms::DialogRequest& r) {
            requests_.push_back(r);
            if (r.kind == forms::DialogKind::OpenFile)
                return openPath_.isEmpty() ? forms::DialogResult::cancel() : forms::DialogResult::ok(openPath_);
            return forms::DialogResult::button(forms::Answer::Ok);
        });
        scope_ = std::make_unique<forms::ScopedDialogProvider>(*dialogs_);
        // The signer is passed in as a function, which lets the form sign without the real
        // library.
        form_ = std::make_unique<QuarlenForm>(fakeSign);
        form_->setFolder(dir_.path());
    }

    // Writes `n` event files named e01.xml... and selects them.
    std::vector<fs::path> events(int n, const std::string& content = {}) {
        // Without content, file i gets its own Id: the second is e02.xml with ID1002. With
        // content, the n files hold the same text, and so the same Id if n is above 1.
        std::vector<fs::path> out;
        for (int i = 1; i <= n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "e%02d.xml", i);
            out.push_back(fs::path(folder_) / name);
            lottest::writeFile(out.back(), content.empty() ? lottest::eventXml("ID" + std::to_string(1000 + i)) : content);
        }
        // The list must reread the folder before the new names can be selected in it.
        form_->fileList()->refresh();
        QStringList names;
        for (const fs::path& p : out) names << QString::fromStdString(p.filename().string());
        form_->fileList()->selectNames(names);
        return out;
    }

    // Open dialogs are recorded too, so they are filtered out here; the message counts in the
    // tests cover message boxes alone.
    QStringList messages() const {
        QStringList out;
        for (const auto& r : requests_)
            if (r.kind == forms::DialogKind::Message) out << r.text;
        return out;
    }

    // Button5Click and Button61Click both write their lot under this name, the second in the older
    // layout.
    fs::path lotPath() const { return fs::path(folder_) / "-env-lot.xml"; }

    QTemporaryDir dir_;
    std::string folder_;
    QString openPath_;
    std::vector<forms::DialogRequest> requests_;
    std::unique_ptr<forms::CallbackDialogs> dialogs_;
    std::unique_ptr<forms::ScopedDialogProvider> scope_;
    std::unique_ptr<QuarlenForm> form_;
};

TEST_F(QuarlenTest, CommandsWithoutSelectionOnlySayWhatIsMissing) {
    // Button2Click signs the selected files in place, Button5Click builds a lot, and Button61Click
    // signs and builds in one step. With nothing selected each gives one message, and the two lot
    // commands share theirs.
    form_->Button2Click();
    form_->Button5Click();
    form_->Button61Click();
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], QStringLiteral("Nenhum arquivo do eSocial selecionado\rSelecione pelo menos um arquivo do eSocial para assinar"));
    EXPECT_EQ(m[1], QStringLiteral("Nenhum arquivo do eSocial selecionado\rSelecione pelo menos um arquivo do eSocial para integrar o novo lote"));
    EXPECT_EQ(m[2], m[1]);
    EXPECT_FALSE(fs::exists(lotPath()));
}

TEST_F(QuarlenTest, FiftyFilesMakeALotAndFiftyOneAreRefused) {
    // One above the limit: the refusal must come before any lot is written.
    events(51);
    form_->Button5Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("O lote não pode possuir mais de 50 notas\rRetire algumas notas e tente novamente"));
    EXPECT_FALSE(fs::exists(lotPath()));

    // Items count from 0, so this drops the 51st entry and leaves exactly the limit.
    form_->fileList()->item(50)->setSelected(false);
    ASSERT_EQ(form_->fileList()->selectedNames().size(), 50);
    form_->Button5Click();
    ASSERT_TRUE(fs::exists(lotPath()));
    const std::string lot = lottest::readFile(lotPath());
    std::size_t count = 0;
    // The space in the search text keeps the enclosing eventos element from being counted as an
    // event.
    for (std::size_t at = lot.find("<evento "); at != std::string::npos; at = lot.find("<evento ", at + 1)) ++count;
    EXPECT_EQ(count, 50u);
    // Only the start is compared, since the elapsed time differs from run to run. The earlier
    // refusal is still recorded, hence last().
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Geração do Lote Concluída\r\nTempo Total (seg): ")));
    EXPECT_EQ(form_->progressBar()->value(), 50);
}

TEST_F(QuarlenTest, LotFromTheFormsValuesIsValidAndKeepsEachEventsId) {
    // Placed first, so without the schemas the whole test is skipped, including the checks that do
    // not use them.
    SKIP_WITHOUT_SCHEMAS();
    events(2);
    form_->Button5Click();
    const std::string lot = lottest::readFile(lotPath());
    // No grid was touched, so this group number is the one the form starts with.
    EXPECT_NE(lot.find("<envioLoteEventos grupo=\"1\">"), std::string::npos);
    EXPECT_NE(lot.find("<evento Id=\"ID1001\">"), std::string::npos);
    EXPECT_NE(lot.find("<evento Id=\"ID1002\">"), std::string::npos);
    std::string out;
    EXPECT_TRUE(lottest::validates(lotPath(), "lot/EnvioLoteEventos-v1_1_1.xsd", &out)) << out;
}

TEST_F(QuarlenTest, AfterLimparCamposEveryValueIsZero) {
    events(1);
    // Clears the values used for the lot to 0 and moves to the second page.
    form_->Button14Click();
    EXPECT_EQ(form_->pageControl()->currentIndex(), 1);
    form_->Button5Click();
    const std::string lot = lottest::readFile(lotPath());
    // A zero is a value and is written out, also for the transmitter's nrInsc, which the newer
    // layout leaves out only when it is empty.
    EXPECT_NE(lot.find("grupo=\"0\"><ideEmpregador><tpInsc>0</tpInsc><nrInsc>0</nrInsc></ideEmpregador>"
                       "<ideTransmissor><tpInsc>0</tpInsc><nrInsc>0</nrInsc></ideTransmissor>"),
              std::string::npos)
        << lot;
    // The zeroed Id in the grid does not replace the one the event carries.
    EXPECT_NE(lot.find("<evento Id=\"ID1001\">"), std::string::npos);
}

TEST_F(QuarlenTest, AFileThatIsNotAnEventStopsTheLotAndLeavesTheOldOne) {
    // Known content in place of a lot shows whether the failed command touched the file.
    lottest::writeFile(lotPath(), "old lot");
    events(2);
    // The selection is by name, so the overwritten file stays selected. e01.xml is still a good
    // event, so a lot written piece by piece could have destroyed the old one before e02.xml was
    // refused.
    lottest::writeFile(fs::path(folder_) / "e02.xml", "not xml at all");
    form_->Button5Click();
    EXPECT_EQ(lottest::readFile(lotPath()), "old lot");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("e02.xml")));
}

TEST_F(QuarlenTest, SigningRewritesSignedFilesAndLeavesCancelledOnesAlone) {
    const std::vector<fs::path> files = events(3);
    const std::string cancelled = lottest::eventXml("CANCEL");
    // The cancelled file is the middle one, so the check on the third shows that signing goes on
    // after a cancel.
    lottest::writeFile(files[1], cancelled);
    form_->Button2Click();
    const std::string first = lottest::readFile(files[0]);
    // The mark and declaration come from the signer: its result is written to disk as returned,
    // not reduced to the event text.
    EXPECT_EQ(first.rfind("\xEF\xBB\xBF<?xml", 0), 0u);
    EXPECT_NE(first.find("<Signature"), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 2), "\r\n");
    EXPECT_EQ(lottest::readFile(files[1]), cancelled);
    EXPECT_NE(lottest::readFile(files[2]).find("<Signature"), std::string::npos);
    ASSERT_EQ(messages().size(), 1);
    // The summary does not call a partial signing complete: it counts and names what was left.
    EXPECT_TRUE(messages()[0].startsWith(
        QStringLiteral("Assinatura não concluída: 2 de 3 arquivos assinados\r\nTempo Total (seg): ")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("e02.xml: -2  Usuário cancelou a operação de assinatura")));
    // The fake signer does almost no work, so the average per file prints as 0.00.
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Tempo Médio (seg): 0.00")));

    // All signed: the usual summary.
    requests_.clear();
    // Writes fresh unsigned events over e01.xml and e02.xml, which also removes the CANCEL text
    // from the second.
    events(2);
    form_->Button2Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Assinatura Concluída\r\nTempo Total (seg): ")));
}

TEST_F(QuarlenTest, SigningSummaryNamesEachFileLeftAndWhy) {
    events(1);
    // An earlier lot and a file the library refuses, with the reason it gives.
    const SigningLibrary::Result refused{false, "-1  Erro durante assinatura da eSocial", "senha incorreta"};
    // Destroys the old form before the new one is built; assigning directly would have both alive
    // for a moment.
    form_.reset();
    // The signer refers to the local refused, while the form lives on in the fixture. It must
    // therefore not be called after the test body ends.
    form_ = std::make_unique<QuarlenForm>([&](const std::string& bytes) {
        return bytes.find("RECUSAR") != std::string::npos ? refused : fakeSign(bytes);
    });
    // The folder belongs to the form, so the replacement has to be given it again.
    form_->setFolder(dir_.path());
    lottest::writeFile(fs::path(folder_) / "e02.xml", lottest::eventXml("RECUSAR"));
    // Well-formed XML with an eSocial root, but holding a lot instead of an event, so it must be
    // turned away for its content.
    lottest::writeFile(lotPath(), "<?xml version=\"1.0\"?><eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/"
                                  "eventos/envio/v1_1_1\"><envioLoteEventos grupo=\"1\"/></eSocial>");
    const std::string lotBefore = lottest::readFile(lotPath());
    form_->fileList()->refresh();
    form_->fileList()->selectNames({QStringLiteral("-env-lot.xml"), QStringLiteral("e01.xml"), QStringLiteral("e02.xml")});
    form_->Button2Click();
    ASSERT_EQ(messages().size(), 1);
    const QString m = messages()[0];
    // Three files are selected: the lot is no event, e02.xml is refused by the signer, and only
    // e01.xml is signed, which gives 1 of 3.
    EXPECT_TRUE(m.startsWith(QStringLiteral("Assinatura não concluída: 1 de 3 arquivos assinados\r\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("-env-lot.xml: O arquivo "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("não é um evento do eSocial"))) << m.toStdString();
    // The line joins the signer's text with its separate reason, put in brackets.
    EXPECT_TRUE(m.contains(QStringLiteral("e02.xml: -1  Erro durante assinatura da eSocial (senha incorreta)")))
        << m.toStdString();
    // Signed files are not listed; the summary names just those left.
    EXPECT_FALSE(m.contains(QStringLiteral("e01.xml")));
    EXPECT_EQ(lottest::readFile(lotPath()), lotBefore);
    EXPECT_NE(lottest::readFile(fs::path(folder_) / "e01.xml").find("<Signature"), std::string::npos);
}

TEST_F(QuarlenTest, OnlyEventsEachOnceGoIntoALot) {
    // Selections that mix events with what is not one, or with an Id given twice: refused with
    // the file's name, the old lot kept, no summary. Selections of events make a valid lot.
    const std::string lotNs = "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1";
    // In order: an earlier lot, an answer from the service, an event under another event's
    // namespace, an event without a namespace, and a proper event whose Id is already taken.
    const std::string others[] = {
        "<?xml version=\"1.0\"?><eSocial xmlns=\"" + lotNs + "\"><envioLoteEventos grupo=\"1\"/></eSocial>",
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0\">"
        "<retornoEnvioLoteEventos/></eSocial>",
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">"
        "<evtTSVTermino Id=\"ID7\"/></eSocial>",   // an event element under another event's namespace
        "<eSocial><evtTSVTermino Id=\"ID8\"/></eSocial>",
        lottest::eventXml("ID1001"),   // the Id of e01.xml again
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        requests_.clear();
        // Writes ID1001 and ID1002 anew each round; the last case depends on e01.xml holding
        // ID1001.
        events(2);
        lottest::writeFile(fs::path(folder_) / "outro.xml", other);
        lottest::writeFile(lotPath(), "old lot");
        form_->fileList()->refresh();
        form_->fileList()->selectNames({QStringLiteral("e01.xml"), QStringLiteral("e02.xml"), QStringLiteral("outro.xml")});
        // Both lot commands must refuse the same selections, so each is run against the same
        // files.
        for (auto command : {&QuarlenForm::Button5Click, &QuarlenForm::Button61Click}) {
            requests_.clear();
            (form_.get()->*command)();
            EXPECT_EQ(lottest::readFile(lotPath()), "old lot");
            ASSERT_EQ(messages().size(), 1);
            // For the repeated Id this means that the later file is named, not e01.xml, which had
            // the Id first.
            EXPECT_TRUE(messages()[0].contains(QStringLiteral("outro.xml"))) << messages()[0].toStdString();
            EXPECT_FALSE(messages()[0].contains(QStringLiteral("Concluída")));
        }
    }

    // Stands after the refusals, so those have been checked even where the schemas are absent.
    SKIP_WITHOUT_SCHEMAS();
    // One event, several, and two whose order is not that of their names.
    const std::vector<std::vector<std::string>> selections = {
        {"ID1001"}, {"ID1001", "ID1002", "ID1003"}, {"ID2", "ID1"}};
    for (const auto& ids : selections) {
        QStringList names;
        for (const std::string& id : ids) {
            lottest::writeFile(fs::path(folder_) / (id + ".xml"), lottest::eventXml(id));
            names << QString::fromStdString(id + ".xml");
        }
        form_->fileList()->refresh();
        form_->fileList()->selectNames(names);
        requests_.clear();
        form_->Button5Click();
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Geração do Lote Concluída")));
        std::string out;
        EXPECT_TRUE(lottest::validates(lotPath(), "lot/EnvioLoteEventos-v1_1_1.xsd", &out)) << out;
    }
}

TEST_F(QuarlenTest, OlderLayoutStopsAtACancelledSignatureWithoutALot) {
    const std::vector<fs::path> files = events(2);
    // Only the second signature is cancelled. The first has succeeded by then, yet no partial lot
    // may appear, unlike Button2Click, which carries on with the remaining files.
    lottest::writeFile(files[1], lottest::eventXml("CANCEL"));
    form_->Button61Click();
    EXPECT_FALSE(fs::exists(lotPath()));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("e02.xml")));
}

TEST_F(QuarlenTest, OlderLayoutSignsOnTheFlyAndWarnsAboveTheSizeLimit) {
    // White space after the root is legal XML, so 510000 blanks push the lot above the 500000 byte
    // limit while the event stays valid.
    const std::vector<fs::path> files = events(1, lottest::eventXml("ID9") + std::string(510000, ' '));
    const std::string before = lottest::readFile(files[0]);
    form_->Button61Click();
    // The limit only brings a warning; the lot is written all the same.
    ASSERT_TRUE(fs::exists(lotPath()));
    EXPECT_EQ(lottest::readFile(files[0]), before);   // the event file itself is not changed
    const std::string lot = lottest::readFile(lotPath());
    // The signature exists in the lot alone, because the signed text is never stored back in the
    // event file.
    EXPECT_NE(lot.find("<Signature"), std::string::npos);
    EXPECT_NE(lot.find("<Eventos><Id>1123456780000002017010100000000000001</Id></Eventos>"), std::string::npos)
        << "the older layout keeps only the digits of the grid's Id";
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2);
    // The size warning comes before the closing summary, and both are shown.
    EXPECT_EQ(m[0], QStringLiteral("Arquivo de lote é maior que tamanho máximo permitido\rSeu tamanho máximo é de 500KB."));
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("Assinatura e Geração do Lote Concluída\r\n")));
}

// Three occurrences with different values, so a reader that took the last one, or mixed them,
// would show up in the checks.
const char* kReception = R"(<?xml version="1.0" encoding="UTF-8"?>
<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0">
 <retornoEnvioLoteEventos>
  <ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>
  <ideTransmissor><tpInsc>1</tpInsc><nrInsc>87654321</nrInsc></ideTransmissor>
  <status><cdResposta>201</cdResposta><descResposta>Lote recebido com sucesso.</descResposta>
   <ocorrencias>
    <ocorrencia><codigo>101</codigo><descricao>Primeira</descricao><tipo>2</tipo><localizacao>/a</localizacao></ocorrencia>
    <ocorrencia><codigo>102</codigo><descricao>Segunda</descricao><tipo>1</tipo><localizacao>/b</localizacao></ocorrencia>
    <ocorrencia><codigo>103</codigo><descricao>Terceira</descricao><tipo>1</tipo></ocorrencia>
   </ocorrencias>
  </status>
  <dadosRecepcaoLote><dhRecepcao>2017-05-01T10:00:00</dhRecepcao><versaoAplicativoRecepcao>1.0</versaoAplicativoRecepcao><protocoloEnvio>1.2.201705.0000001</protocoloEnvio></dadosRecepcaoLote>
 </retornoEnvioLoteEventos>
</eSocial>)";

// Its numbers differ from those of the accepted answer, so a value left from the previous load is
// noticed. It has neither occurrences nor reception data.
const char* kRejected = R"(<?xml version="1.0" encoding="UTF-8"?>
<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0">
 <retornoEnvioLoteEventos>
  <ideEmpregador><tpInsc>2</tpInsc><nrInsc>111</nrInsc></ideEmpregador>
  <ideTransmissor><tpInsc>2</tpInsc><nrInsc>222</nrInsc></ideTransmissor>
  <status><cdResposta>401</cdResposta><descResposta>Lote rejeitado.</descResposta></status>
 </retornoEnvioLoteEventos>
</eSocial>)";

TEST_F(QuarlenTest, ReceptionAnswerShowsItsFieldsAndTheFirstOccurrence) {
    const fs::path answer = fs::path(folder_) / "retorno.xml";
    lottest::writeFile(answer, kReception);
    openPath_ = QString::fromStdString(answer.string());
    // The Tipo row does not exist until an answer with an occurrence has been loaded.
    EXPECT_FALSE(form_->grid("ValueListEditor3")->hasKey("Tipo"));
    form_->Button3Click();
    auto v = [this](const char* g, const char* k) { return form_->grid(QLatin1String(g))->value(QLatin1String(k)); };
    EXPECT_EQ(v("ValueListEditor1", "tpInsc"), "1");
    EXPECT_EQ(v("ValueListEditor1", "nrInsc"), "12345678");
    EXPECT_EQ(v("ValueListEditor2", "nrInsc"), "87654321");
    EXPECT_EQ(v("ValueListEditor7", "cdResposta"), "201");
    EXPECT_EQ(v("ValueListEditor7", "dhRecepcao"), "");
    EXPECT_EQ(v("ValueListEditor3", "codigo"), "101");
    EXPECT_EQ(v("ValueListEditor3", "descricao"), "Primeira");
    EXPECT_EQ(v("ValueListEditor3", "Tipo"), "2");
    EXPECT_EQ(v("ValueListEditor3", "localizacao"), "/a");
    EXPECT_EQ(v("ValueListEditor8", "protocoloEnvio"), "1.2.201705.0000001");
    EXPECT_TRUE(form_->logLines().last().endsWith(" - Arquivo de Mensagem de envio de lote do eSocial carregado com sucesso!"));
    EXPECT_EQ(form_->pageControl()->currentIndex(), 0);

    // A rejected lot: no occurrences and no reception data leave those rows empty.
    lottest::writeFile(answer, kRejected);
    // Loads into the same grids without clearing them first, so the form itself must remove the
    // old values.
    form_->Button3Click();
    EXPECT_EQ(v("ValueListEditor1", "tpInsc"), "2");
    EXPECT_EQ(v("ValueListEditor7", "cdResposta"), "401");
    EXPECT_EQ(v("ValueListEditor3", "codigo"), "");
    EXPECT_EQ(v("ValueListEditor8", "protocoloEnvio"), "");
    // The row added by the first load is reused, not added a second time.
    EXPECT_EQ(form_->grid("ValueListEditor3")->keys().count(QStringLiteral("Tipo")), 1);
}

TEST_F(QuarlenTest, AnswerGridsShowEveryKeyWhole) {
    // Goes by the form's own list of grids, so a grid added there is checked here as well.
    for (const std::string& name : QuarlenForm::answerGrids())
        lottest::expectKeysShownWhole(form_->grid(QString::fromStdString(name)), name);
}

TEST_F(QuarlenTest, AnswerThatCannotBeReadIsLogged) {
    const fs::path answer = fs::path(folder_) / "retorno.xml";
    // The XML parses and the root has the expected name, so it is the foreign namespace and
    // content that must be rejected.
    lottest::writeFile(answer, "<eSocial xmlns=\"urn:other\"><x/></eSocial>");
    openPath_ = QString::fromStdString(answer.string());
    form_->Button3Click();
    EXPECT_TRUE(form_->logLines().last().endsWith(
        " - Erro ao tentar carregar arquivo de Mensagem de envio de lote do eSocial! Selecione a opção \"Validar\" para mais informações"));
}

TEST_F(QuarlenTest, AnswerTabLimparCamposEmptiesTheAnswerAndWritesNoLot) {
    events(1);
    const fs::path answer = fs::path(folder_) / "retorno.xml";
    lottest::writeFile(answer, kReception);
    openPath_ = QString::fromStdString(answer.string());
    // Fills the grids first; otherwise the check for an empty cdResposta would prove nothing.
    form_->Button3Click();
    // Empties the answer grids but leaves the lot's own values, so Grupo keeps its 1, where
    // Button14Click would set 0.
    form_->Button4Click();
    EXPECT_EQ(form_->grid("ValueListEditor7")->value("cdResposta"), "");
    EXPECT_EQ(form_->grid("ValueListEditor76")->value("Grupo"), "1");
    // An event is selected, so a lot could have been built had this handler gone on to do so.
    EXPECT_FALSE(fs::exists(lotPath()));
}

}  // namespace
