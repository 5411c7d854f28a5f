// TfrmMain: the hidden signing form behind every signing export. It holds one document of the
// signing engine, loads it from FileName, signs it with the certificate chosen through the
// certificate dialog, and saves it back. It is never shown; its tree index `tvXML` lists the
// document's nodes by name, and the nodes to sign, to receive the signature and to remove are
// found through it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esocial::crypto {
class Certificate;
}  // namespace esocial::crypto

namespace esocial::files {
class PendingReplacement;
}  // namespace esocial::files

namespace esocial::engine {
class TBcStream;
class TBcXMLDOMDocument;
class TBcXMLDOMNode;
}  // namespace esocial::engine

namespace belcora {

class TfrmMain {
public:
    // One entry of the tree index: the node's text (qualified name, "#entity reference", or
    // the document's node name), the DOM node, and the index of its parent entry (-1 at the top).
    struct TreeNode {
        std::string text;
        esocial::engine::TBcXMLDOMNode* node = nullptr;
        int parent = -1;
    };

    TfrmMain();   // FormCreate: an empty document and its tree
    ~TfrmMain();  // FormDestroy
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // The file the form loads and saves (set by the drivers before loading).
    std::string FileName;

    // Reads FileName and parses it as UTF-8 (no DTD loading, no outside entities), then rebuilds
    // the tree. A parse error is reported in the error box "Error: <message>" and raised again:
    // nothing partial is ever signed or saved.
    void prcCarregaXML();
    // Parses a document held in memory as prcCarregaXML parses the file (the same errors).
    void loadFromBytes(const std::string& bytes);
    // Writes the whole document to FileName as UTF-8 with the byte-order mark: to a new file in
    // the same folder, renamed over FileName, so a failure leaves the old file as it was.
    // Raises on failure (after the error box).
    void prcSalvaXML();
    // prcSalvaXML with bytes already serialized from the document.
    void saveBytes(const std::string& bytes);
    // saveBytes in steps, for bytes saved as they are written and a check still to finish:
    // beginSave makes the new file beside FileName (raising after the error box when it cannot);
    // savePiece and endSave (which flushes it) may run on another thread, show nothing and keep a
    // failure; commitSave shows and raises that failure, or puts the new file in FileName's place
    // (raising after the error box when it cannot). A save never committed (a new beginSave, or
    // the form gone) leaves FileName as it was.
    void beginSave();
    void savePiece(std::string_view bytes) noexcept;
    void syncSave() noexcept;  // what savePiece had so far goes to disk now (the file stays open)
    void endSave() noexcept;
    void commitSave();
    // Signs the document with the certificate of the library's certificate row (or the user's
    // choice); true when a signature was made, false when the choice was cancelled. Raises on
    // any error (no certificate, no private key, missing nodes).
    bool prcAssinaXML();

    void btnLoadXMLClick() { prcCarregaXML(); }
    bool btnSignClick() { return prcAssinaXML(); }
    void btnSaveXMLClick() { prcSalvaXML(); }
    // Removes the signature at or around the node of tree entry `selected` (the document when
    // it is -1): the nearest enclosing Signature element, else the first signature below the
    // node. A node with no signature shows "Please, select Signature element for removing.".
    // No export calls it; tools and tests may.
    void btnRemoveSignatureClick(int selected = -1);

    // Index of the first tree entry at or after `start` whose text equals `name` (letters
    // compared without regard to case); 0 when none or when `start` is beyond the last entry.
    int fncgetNode(std::string_view name, int start) const;
    // Removes the node of the first entry from index 1 on whose text equals `name` exactly, then
    // rebuilds the tree; nothing when there is none.
    void prcremoveNode(std::string_view name);
    void prcAtualizaArvore();

    // The whole index (listed to its end first).
    const std::vector<TreeNode>& tvXML() const;
    esocial::engine::TBcXMLDOMDocument& document() { return *FDocument; }
    // The bytes prcSalvaXML writes. They are written into the memory of the text the document
    // was read from (prcCarregaXML, or keepTextMemory) when that text is no longer needed.
    std::string serialize() const;
    // The bytes serialize makes, written to `stream` instead, with a stop inside the document
    // element before its child `before` (or its end): the writer's SaveToStream with a hand-over.
    void serializeInto(esocial::engine::TBcStream& stream, esocial::engine::TBcXMLDOMNode* before,
                       std::function<void()> handOver) const;
    // The memory serialize writes into (the text read last, when kept), ready for the document
    // and a signature; the form keeps none.
    std::string takeOutputMemory() const;
    // The length of the document read last.
    std::size_t loadedSize() const { return loadedBytes_; }
    // Hands the form a text the document was read from, for serialize to write into.
    void keepTextMemory(std::string text);
    // What a signature adds to a document, about: the room a text is read into beyond its length.
    static constexpr std::size_t kSignatureRoom = 16384;
    // Hands the document's tree over, leaving an empty document, so that what a call does after
    // writing the bytes out does not hold two trees at once.
    std::unique_ptr<esocial::engine::TBcXMLDOMDocument> takeDocument();

    // The certificate of the last signature made (none before one is made).
    const esocial::crypto::Certificate* signedWith() const { return signedWith_.get(); }
    void setSignedWith(const esocial::crypto::Certificate& certificate);

private:
    // Lists `node` (when the index shows it) under entry `parent` and queues what it holds.
    void fncAdicionaNo(int parent, esocial::engine::TBcXMLDOMNode* node) const;
    // Lists entries until entry `index` exists; false when the index ends before it.
    bool listedUpTo(std::size_t index) const;
    // Shows the failure savePiece, syncSave or endSave kept, if any, and raises it.
    void raiseSaveFailure();
    // A step of a save in progress, its failure kept for commitSave.
    template <typename Step>
    void saveStep(const Step& step) noexcept;

    std::unique_ptr<esocial::engine::TBcXMLDOMDocument> FDocument;
    std::unique_ptr<esocial::crypto::Certificate> signedWith_;
    std::unique_ptr<esocial::files::PendingReplacement> pendingSave_;  // see beginSave
    std::exception_ptr saveFailure_;                                   // see beginSave
    std::size_t loadedBytes_ = 0;  // the length of the document read last
    mutable std::string textMemory_;  // see keepTextMemory
    // The entries listed so far, and the nodes still to list (the next one last) with the entry
    // each goes under; a queued child brings its following siblings after it. Both are remade by
    // prcAtualizaArvore after every change to the document.
    struct Queued {
        int parent;
        esocial::engine::TBcXMLDOMNode* node;
        bool withSiblings;
    };
    mutable std::vector<TreeNode> tree_;
    mutable std::vector<Queued> queued_;
};

// Shows the error box "Error: <message>" (standard error when nothing can be shown).
void showErrorBox(const std::string& message);

}  // namespace belcora
