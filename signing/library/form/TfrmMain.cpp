/*
 * Holds one XML document for the signing calls: loads it, keeps a flat index of its nodes, and
 * writes it back through a replacement file. The index entries are raw pointers into the
 * document's tree, so loading, removing nodes and handing the tree over each end in
 * prcAtualizaArvore. That call only restarts the index; listedUpTo extends it on demand, from
 * const methods too. A save runs beginSave, savePiece, endSave and commitSave in that order, and
 * the steps between the first and the last keep a failure for commitSave to raise. The memory of
 * the text read last is reused once for the next output.
 */
#include "form/TfrmMain.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <QString>

#include "BcXMLDOM.h"
#include "BcXMLSigner.h"
#include "XmlElementText.h"
#include "XmlErrors.h"
#include "Stream.h"
#include "XmlSupport.h"
#include "XmlWriter.h"
#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "signing/library/common/CallTempFile.h"
#include "signing/library/common/LibraryFiles.h"
#include "form/SignatureProfile.h"
#include "platform/crypto/Certificate.h"
#include "platform/files/AtomicFile.h"

namespace belcora {

using namespace esocial::engine;

namespace {

// Folds only A to Z. The bytes of an accented letter in UTF-8 must match exactly, so "É" and "é"
// differ.
bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Control characters up to U+0020 count as blank and so does an empty text; a no-break space
// (U+00A0) does not.
bool blank(std::u16string_view text) {
    for (char16_t c : text)
        if (c > u' ') return false;
    return true;
}

// Whether the tree lists a node: elements, attributes, entity references, and text, CDATA and
// comments that are not blank. Instructions and the document type are left out.
bool listed(const TBcXMLDOMNode* node) {
    switch (node->NodeType()) {
    case ntElement:
    case ntAttribute:
    case ntEntityReference:
        return true;
    case ntText:
    case ntCDATASection:
    case ntComment:
        // Read in place: no copy of every text of the document only to look at it.
        return !blank(static_cast<const TBcXMLDOMCharacterData*>(node)->Data());
    default:
        return false;
    }
}

std::string treeText(const TBcXMLDOMNode* node) {
    if (node->NodeType() == ntEntityReference) return "#entity reference";
    // Most names have no prefix: convert the local name as it stands, without building the
    // qualified name first.
    if (node->Prefix().empty()) return ToUtf8(node->LocalName());
    return ToUtf8(node->NodeName());
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file \"" + path + "\".");
    std::string bytes;
    in.seekg(0, std::ios::end);
    // The size only decides how much memory to reserve; the read loop decides what is returned. It
    // is -1 when the stream cannot seek.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // With room for a signature: the signed document is written into this memory afterwards.
    if (size > 0) common::reserveLarge(bytes, static_cast<std::size_t>(size) + TfrmMain::kSignatureRoom);
    // A failed seek leaves the stream in a failed state, in which the first read would return
    // nothing.
    in.clear();
    static constexpr std::size_t kChunk = 1 << 16;
    // The last read comes up short and fails, yet gcount still reports its bytes: a file of 70000
    // bytes arrives as 65536 and then 4464. The read after that counts 0 and ends the loop.
    char chunk[kChunk];
    while (in.read(chunk, kChunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // The loop ends with the end and fail bits set even after a good read, so only the bad bit
    // tells of a real read error.
    if (in.bad()) throw std::runtime_error("Cannot read file \"" + path + "\".");
    return bytes;
}

}  // namespace

void showErrorBox(const std::string& message) {
    // A failure here is only printed: the box is opened from catch blocks whose own message must
    // still be shown and whose exception must still be raised.
    try {
        beforeAskingTheUser();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "belcora: %s\n", e.what());
    }
    esocial::certdialog::ensureApplication();
    esocial::forms::showMessage(nullptr, QStringLiteral("NF-e"),
                                QStringLiteral("Error: ") + QString::fromUtf8(message),
                                esocial::forms::MessageIcon::Critical);
}

TfrmMain::TfrmMain() : FDocument(std::make_unique<TBcXMLDOMDocument>()) { prcAtualizaArvore(); }

// The index goes first because its entries point into the document's nodes.
TfrmMain::~TfrmMain() {
    tree_.clear();
    queued_.clear();
    FDocument.reset();
}

void TfrmMain::prcCarregaXML() {
    std::string text = readWholeFile(FileName);
    loadFromBytes(text);
    keepTextMemory(std::move(text));
}

// Clearing drops the text but keeps its capacity, which is what takeOutputMemory is after.
// prcCarregaXML comes here only after a successful load.
void TfrmMain::keepTextMemory(std::string text) {
    text.clear();
    textMemory_ = std::move(text);
}

void TfrmMain::loadFromBytes(const std::string& bytes) {
    // Zero until the parse succeeds, so a failed load does not leave the length of the previous
    // document behind.
    loadedBytes_ = 0;
    try {
        FDocument->LoadFromBytes(bytes, u"utf-8", true);
    } catch (const std::exception& e) {
        // Nothing of a document that did not parse whole is kept, signed or saved.
        FDocument = std::make_unique<TBcXMLDOMDocument>();
        // The old entries point into the tree just freed, so the index is remade before the box is
        // shown.
        prcAtualizaArvore();
        showErrorBox(e.what());
        throw;
    }
    loadedBytes_ = bytes.size();
    prcAtualizaArvore();
}

std::string TfrmMain::takeOutputMemory() const {
    // Memory already touched when the text read is at hand: a fresh buffer the size of the
    // document costs the system a cleared page every 4 KB.
    std::string memory = std::exchange(textMemory_, {});
    // The saved document is about as long as the one read, and the signature adds a little.
    common::reserveLarge(memory, loadedBytes_ + kSignatureRoom);
    return memory;
}

std::string TfrmMain::serialize() const {
    TBcMemoryStream stream(takeOutputMemory());
    SaveToStream(FDocument.get(), stream, xcmNone, u"utf-8");
    return std::move(stream.Data());  // the written bytes themselves, not a copy
}

void TfrmMain::serializeInto(TBcStream& stream, TBcXMLDOMNode* before, std::function<void()> handOver) const {
    SaveToStream(FDocument.get(), stream, xcmNone, u"utf-8", before, std::move(handOver));
}

// FDocument is replaced at once and so is never null for later calls, which see an empty document.
// The index is remade because its entries point into the tree the caller now owns.
std::unique_ptr<TBcXMLDOMDocument> TfrmMain::takeDocument() {
    std::unique_ptr<TBcXMLDOMDocument> document = std::move(FDocument);
    FDocument = std::make_unique<TBcXMLDOMDocument>();
    loadedBytes_ = 0;
    prcAtualizaArvore();
    return document;
}

void TfrmMain::setSignedWith(const esocial::crypto::Certificate& certificate) {
    signedWith_ = std::make_unique<esocial::crypto::Certificate>(certificate);
}

void TfrmMain::prcSalvaXML() { saveBytes(serialize()); }

// Only beginSave and commitSave can raise here; a failed write surfaces in commitSave, before
// FileName is replaced.
void TfrmMain::saveBytes(const std::string& bytes) {
    beginSave();
    savePiece(bytes);
    endSave();
    commitSave();
}

namespace {

// Runs `step`; what it raises is shown in the error box, then raised on.
template <typename Step>
void shownIfItFails(const Step& step) {
    try {
        step();
    } catch (const std::exception& e) {
        showErrorBox(e.what());
        throw;
    }
}

esocial::files::ReplaceOptions saveOptions() {
    esocial::files::ReplaceOptions options;
    options.newFileMode = 0600;
    return options;
}

}  // namespace

void TfrmMain::beginSave() {
    // Drops an earlier save that was never committed. Its failure must go too, or saveStep would
    // skip every step of the new save.
    pendingSave_.reset();
    saveFailure_ = nullptr;
    shownIfItFails([&] { pendingSave_ = std::make_unique<esocial::files::PendingReplacement>(FileName, saveOptions()); });
}

// After the first failure the later steps do nothing, so commitSave raises the cause and not a
// consequence. Without a beginSave that succeeded the steps do nothing either. No lock guards
// these members: a thread running steps must have finished before commitSave is called.
template <typename Step>
void TfrmMain::saveStep(const Step& step) noexcept {
    if (saveFailure_ || !pendingSave_) return;
    try {
        step(*pendingSave_);
    } catch (...) {
        saveFailure_ = std::current_exception();
    }
}

void TfrmMain::savePiece(std::string_view bytes) noexcept {
    saveStep([&](esocial::files::PendingReplacement& pending) { pending.append(bytes); });
}

void TfrmMain::syncSave() noexcept {
    saveStep([](esocial::files::PendingReplacement& pending) { pending.sync(); });
}

void TfrmMain::endSave() noexcept {
    saveStep([](esocial::files::PendingReplacement& pending) { pending.flush(); });
}

void TfrmMain::raiseSaveFailure() {
    if (!saveFailure_) return;
    // The unfinished replacement is let go before the box opens, so it does not wait on the user.
    // The exchange below clears the failure, so it is raised once.
    pendingSave_.reset();
    shownIfItFails([&] { std::rethrow_exception(std::exchange(saveFailure_, nullptr)); });
}

void TfrmMain::commitSave() {
    raiseSaveFailure();
    // Taken out of the form before the commit, so that no save is pending afterwards whether it
    // succeeds or raises; a second commitSave does nothing.
    const std::unique_ptr<esocial::files::PendingReplacement> pending = std::move(pendingSave_);
    if (pending) shownIfItFails([&] { pending->commit(); });
}

// Lists no further than the match. Entry 0 is the document itself, so the 0 returned for a miss is
// never the index of an element.
int TfrmMain::fncgetNode(std::string_view name, int start) const {
    if (start < 0) start = 0;
    for (std::size_t i = static_cast<std::size_t>(start); listedUpTo(i); ++i)
        if (sameTextIgnoringCase(tree_[i].text, name)) return static_cast<int>(i);
    return 0;
}

const std::vector<TfrmMain::TreeNode>& TfrmMain::tvXML() const {
    // No index reaches this value, so listing runs until the queue is empty.
    listedUpTo(static_cast<std::size_t>(-1));
    return tree_;
}

void TfrmMain::prcremoveNode(std::string_view name) {
    // Starts at 1 because entry 0, the document, cannot be removed. Only the first match counts:
    // if it is of a kind not handled below, such as a comment, nothing is removed and the search
    // still ends.
    for (std::size_t i = 1; listedUpTo(i); ++i) {
        if (tree_[i].text != name) continue;
        TBcXMLDOMNode* node = tree_[i].node;
        const int type = node->NodeType();
        if (type == ntElement || type == ntText || type == ntCDATASection) {
            // An attribute is not a child of its element in the DOM, so its owner is found through
            // the parent entry of the index instead of ParentNode.
            if (TBcXMLDOMNode* parent = node->ParentNode()) parent->RemoveChild(node);
        } else if (type == ntAttribute && tree_[i].parent >= 0 &&
                   tree_[static_cast<std::size_t>(tree_[i].parent)].node->NodeType() == ntElement) {
            auto* owner = static_cast<TBcXMLDOMElement*>(tree_[static_cast<std::size_t>(tree_[i].parent)].node);
            owner->RemoveAttributeNode(static_cast<TBcXMLDOMAttr*>(node));
        }
        prcAtualizaArvore();
        return;
    }
}

// Lists the document alone and queues its first child; the rest waits for listedUpTo. Node
// pointers and indexes taken from the old index must not be used after this.
void TfrmMain::prcAtualizaArvore() {
    tree_.clear();
    queued_.clear();
    tree_.push_back({ToUtf8(FDocument->NodeName()), FDocument.get(), -1});
    if (TBcXMLDOMNode* first = FDocument->FirstChild()) queued_.push_back({0, first, true});
}

bool TfrmMain::listedUpTo(std::size_t index) const {
    // One pass may add no entry, as for a blank text, so the loop tests the size and does not
    // count passes.
    while (tree_.size() <= index) {
        if (queued_.empty()) return false;
        // A copy, since pop_back destroys the queued element.
        const Queued next = queued_.back();
        queued_.pop_back();
        // A child stands for the rest of its siblings too: they follow once it is listed.
        if (next.withSiblings && next.node->NextSibling())
            queued_.push_back({next.parent, next.node->NextSibling(), true});
        fncAdicionaNo(next.parent, next.node);
    }
    return true;
}

void TfrmMain::fncAdicionaNo(int parent, TBcXMLDOMNode* node) const {
    // Depth first, in document order: a node, its attributes, then its children. A node the
    // index leaves out is left out with everything it holds.
    if (!listed(node)) return;
    tree_.push_back({treeText(node), node, parent});
    // Parents are kept as indexes because tree_ may move its entries as it grows.
    const int self = static_cast<int>(tree_.size()) - 1;
    // The queue is taken from its end, so what must come first is pushed last: children, then
    // attributes in reverse. For <a x="1" y="2"><b/></a> it holds b, y, x, and the entries follow
    // as a, x, y, b.
    if (TBcXMLDOMNode* first = node->FirstChild()) queued_.push_back({self, first, true});
    if (auto* attributes = node->Attributes())
        for (int i = attributes->Count() - 1; i >= 0; --i) queued_.push_back({self, attributes->Item(i), false});
}

bool TfrmMain::prcAssinaXML() { return signDocument(*this); }

void TfrmMain::btnRemoveSignatureClick(int selected) {
    // An index outside the tree counts as the document, just as -1 does.
    TBcXMLDOMNode* node = (selected >= 0 && listedUpTo(static_cast<std::size_t>(selected)))
                              ? tree_[static_cast<std::size_t>(selected)].node
                              : FDocument.get();
    if (node->NodeType() == ntElement) {
        // Climbs from the selected element, itself included, to the nearest one with the local
        // name Signature, whatever its namespace.
        for (TBcXMLDOMNode* up = node; up && up->NodeType() == ntElement; up = up->ParentNode())
            if (up->LocalName() == u"Signature") {
                node = up;
                break;
            }
    }
    // Null when the document is empty, which ends in the message below, as does a selected text or
    // attribute.
    if (node->NodeType() == ntDocument) node = FDocument->DocumentElement();
    auto* element = (node && node->NodeType() == ntElement) ? static_cast<TBcXMLDOMElement*>(node) : nullptr;
    if (!element || (element->LocalName() != u"Signature" &&
                     !FindElementNS(element, u"Signature", kXmlSignatureNamespace))) {
        esocial::forms::showMessage(nullptr, QStringLiteral("NF-e"),
                                    QStringLiteral("Please, select Signature element for removing."),
                                    esocial::forms::MessageIcon::Information);
        return;
    }
    TBcXMLVerifier verifier;
    try {
        verifier.LoadSignatureElement(element);
    } catch (const std::exception& e) {
        throw EBcXMLError(std::string("Signature data loading failed. (") + e.what() + ")");
    }
    verifier.DetachSignature();
    // Detaching changes the tree, so the entries are out of date.
    prcAtualizaArvore();
}

}  // namespace belcora
