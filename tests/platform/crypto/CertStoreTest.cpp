// The certificate store folder: order, permissions, passwords, expired and key-less entries.
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <functional>
#include <thread>

#include "platform/crypto/CertStore.h"
#include "platform/crypto/CryptoError.h"
#include "tests/support/TestPki.h"

using namespace esocial::crypto;
using namespace esocial::testsupport;
namespace fs = std::filesystem;

namespace {

// A prompt that answers from a list and records what it was asked.
struct ScriptedPrompt {
    std::vector<std::optional<std::string>> answers;
    std::vector<PasswordRequest> asked;
    // The returned function captures this object by pointer, so a ScriptedPrompt has to outlive
    // every store opened with it. The tests declare the prompt before the store for that reason.
    PasswordPrompt Get() {
        return [this](const PasswordRequest& request) -> std::optional<std::string> {
            // The request is recorded before the answer is chosen, so asked.size() is already the
            // number of this question counted from 1. With answers {"x", "s3nh@"} the second
            // question makes the size 2 and returns answers[1].
            asked.push_back(request);
            // A question beyond the script is answered like a cancelled dialog. It still stands in
            // asked, so the counts checked by the tests reveal it.
            if (asked.size() > answers.size()) return std::nullopt;
            return answers[asked.size() - 1];
        };
    }
};

// Runs f and returns the text of the E it throws, or of a type derived from E. E has to be named
// by the caller, F is deduced. An exception of another type passes through and fails the test in
// gtest.
template <typename E, typename F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    // ADD_FAILURE marks the test as failed and goes on; FAIL would not compile here, because it
    // returns from a void function only. The empty text returned below also makes searches for an
    // expected phrase fail.
    ADD_FAILURE() << "no error";
    return {};
}

// Mode 0600. A file that holds a private key must not grant more than this to group or others, or
// opening the store is refused.
const fs::perms kRw = fs::perms::owner_read | fs::perms::owner_write;

}  // namespace

TEST(CertStore, ListsEntriesInFileNameOrderAndSkipsOtherFiles) {
    TestPki& pki = TestPki::Shared();
    TestStore store;
    TestIdentity a = pki.Signer(), b = pki.Signer(), c = pki.Signer(), d = pki.Signer();
    store.AddPem("b.pem", b);
    store.AddPkcs12("a.pfx", a);
    store.AddPkcs12("C.P12", c);
    store.AddPkcs12("10-d.p12", d);
    // The text "x" is no certificate, and an unreadable entry makes Open throw, so these files
    // also prove that they are not parsed. The first is left out for its extension, the second for
    // its leading dot, and sub.pem below for being a folder.
    WriteFile(store.Folder() / "readme.txt", "x", kRw);
    WriteFile(store.Folder() / ".hidden.pem", "x", kRw);
    fs::create_directory(store.Folder() / "sub.pem");

    CertStore opened = CertStore::Open(store.Folder());
    ASSERT_EQ(opened.Count(), 4u);
    // The order is that of the character codes: digits come before capitals and capitals before
    // small letters, so "C.P12" precedes "a.pfx". It is listed although its extension is in
    // capitals.
    const char* names[] = {"10-d.p12", "C.P12", "a.pfx", "b.pem"};
    const TestIdentity* ids[] = {&d, &c, &a, &b};
    for (size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(opened.At(row).file.filename(), names[row]);
        EXPECT_TRUE(opened.At(row).certificate == ids[row]->certificate) << row;
        EXPECT_TRUE(opened.At(row).hasPrivateKey);
        EXPECT_FALSE(opened.At(row).protectedByPassword);
        EXPECT_TRUE(opened.PrivateKeyOf(row)->Matches(ids[row]->certificate));
    }
    // Rows run from 0 to Count() - 1, so with four entries row 4 is the first one out of range.
    EXPECT_THROW(opened.At(4), std::out_of_range);
}

TEST(CertStore, MissingFolderIsEmptyAndFolderComesFromTheEnvironment) {
    TempFolder temp;
    // A folder that does not exist yet counts as a store without entries, not as an error.
    EXPECT_EQ(CertStore::Open(temp / "none").Count(), 0u);

    ScopedStoreEnvironment env(temp / "store");
    EXPECT_EQ(CertStore::DefaultFolder(), temp / "store");
    // From here the variables are taken away one at a time to reach each fallback: first
    // ESOCIAL_CERT_STORE, then XDG_DATA_HOME, and last .local/share under HOME.
    unsetenv("ESOCIAL_CERT_STORE");
    // The value is copied into a string because a later setenv or unsetenv may invalidate the
    // pointer from getenv. A variable that is not set is saved as empty text.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/data/u", 1);
    EXPECT_EQ(CertStore::DefaultFolder(), fs::path("/data/u/esocial/certs/MY"));
    unsetenv("XDG_DATA_HOME");
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/x", 1);
    EXPECT_EQ(CertStore::DefaultFolder(), fs::path("/home/x/.local/share/esocial/certs/MY"));
    setenv("HOME", home.c_str(), 1);
    // XDG_DATA_HOME is unset at this point, so an empty saved value needs no action.
    if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST(CertStore, RefusesFolderOrKeyFilesOpenToOthers) {
    TestIdentity id = TestPki::Shared().Signer();
    struct Case {
        const char* what;
        fs::perms folderMode;
        fs::perms fileMode;
        bool certificateOnly;
        bool refused;
    };
    // The modes are 0705 and 0750 for the folder, then 0640, 0602 and 0644 for the file. The 0644
    // file is accepted because it holds no key: the rule for files protects keys, while the rule
    // for the folder applies whatever is in it.
    const Case cases[] = {
        {"folder readable by others", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec, kRw, false, true},
        {"folder open to group", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, kRw, false, true},
        {"key file readable by group", fs::perms::owner_all, kRw | fs::perms::group_read, false, true},
        {"key file writable by others", fs::perms::owner_all, kRw | fs::perms::others_write, false, true},
        {"certificate-only file may be public", fs::perms::owner_all, kRw | fs::perms::others_read, true, false},
        {"private folder and file", fs::perms::owner_all, kRw, false, false},
    };
    for (const Case& c : cases) {
        TestStore store;
        fs::path file = c.certificateOnly ? store.AddCertificateOnly("a.pem", id) : store.AddPkcs12("a.pfx", id);
        // The replace option sets exactly the mode of the case, whatever mode the file was created
        // with. It has to come after the entry is written and before the store is opened.
        fs::permissions(file, c.fileMode, fs::perm_options::replace);
        fs::permissions(store.Folder(), c.folderMode, fs::perm_options::replace);
        if (!c.refused) {
            EXPECT_EQ(CertStore::Open(store.Folder()).Count(), 1u) << c.what;
            continue;
        }
        std::string message = MessageOf<CertStoreError>([&] { CertStore::Open(store.Folder()); });
        EXPECT_NE(message.find("não pode ser acessível pelo grupo ou por outros usuários"), std::string::npos) << c.what;
        // Any group or other bit on the folder means that the folder is the one at fault, and the
        // message must then name it and advise 700 instead of 600.
        bool folder = (c.folderMode & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
        // The closing quote tells the folder from a file inside it: the folder's path followed by
        // a quote does not occur in a quoted path that goes on with "/a.pfx".
        EXPECT_NE(message.find(folder ? store.Folder().string() + "\"" : file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(folder ? "chmod 700" : "chmod 600"), std::string::npos) << message;
    }
}

// A store opened again finds every change of an entry file it listed before: the file replaced
// by another certificate of the same size and modification time, and the file opened to others.
TEST(CertStore, ReopenedStoreSeesChangedEntryFiles) {
    TestPki& pki = TestPki::Shared();
    const TestIdentity first = pki.Signer(), second = pki.Signer();
    TestStore::Pkcs12Options plainCertificates;
    plainCertificates.password = "s3nh@";
    // With the certificates left readable, the entry can be listed without a password, and only
    // taking the key asks for it.
    plainCertificates.encryptCertificates = false;
    const struct {
        const char* what;
        const char* file;
        // Writes one identity under the given file name. The same function fills both stores, so
        // the two files differ in their content but not in their kind.
        std::function<void(TestStore&, const char*, const TestIdentity&)> add;
        bool keyLocked;
    } cases[] = {
        {"PEM", "a.pem", [](TestStore& s, const char* f, const TestIdentity& id) { s.AddPem(f, id); }, false},
        {"PKCS#12 without password", "a.pfx", [](TestStore& s, const char* f, const TestIdentity& id) { s.AddPkcs12(f, id); }, false},
        {"PKCS#12, key locked", "a.p12",
         [&](TestStore& s, const char* f, const TestIdentity& id) { s.AddPkcs12(f, id, plainCertificates); }, true},
    };
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlocked keys are kept for the whole process, so each case starts by dropping them;
        // otherwise the question counts would depend on what ran before.
        ForgetUnlockedKeys();
        TestStore store, other;
        const fs::path file = store.Folder() / c.file;
        c.add(store, c.file, first);
        c.add(other, c.file, second);
        // Two answers are scripted although one question is expected. A needless second question
        // would then be answered and show up as a count of 2, not as a cancelled password.
        ScriptedPrompt prompt{{"s3nh@", "s3nh@"}, {}};
        // Both passes share one prompt and nothing changes between them, so a count of 1 after the
        // loop shows that the second pass used the key unlocked by the first.
        for (int call = 0; call < 2; ++call) {
            CertStore opened = CertStore::Open(store.Folder(), prompt.Get());
            ASSERT_EQ(opened.Count(), 1u);
            EXPECT_TRUE(opened.At(0).certificate == first.certificate);
            EXPECT_EQ(opened.At(0).protectedByPassword, c.keyLocked);
            EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(first.certificate));
        }
        EXPECT_EQ(prompt.asked.size(), c.keyLocked ? 1u : 0u);

        // The other file, made as long as this one (trailing bytes that no reader looks at), with
        // this one's modification time.
        std::string first_bytes = read(file), second_bytes = read(other.Folder() / c.file);
        // The shorter content is filled up with line feeds to the length of the longer. If the
        // first has 1180 bytes and the second 1200, the first gets 20 line feeds and the second
        // none; the other way round only the second is filled and the branch below is skipped.
        const std::size_t size = std::max(first_bytes.size(), second_bytes.size());
        // Taken before the file is written, because writing changes it; it is put back once the
        // new content is in place.
        const auto when = fs::last_write_time(file);
        WriteFile(file, second_bytes + std::string(size - second_bytes.size(), '\n'), kRw);
        if (first_bytes.size() < size) {
            // This one grows as well, listed once more, so that both states have the same size.
            fs::path padded = other.Folder() / "padded";
            // The filled-up copy is prepared in the other store's folder, which is never opened,
            // and then moved over the entry.
            WriteFile(padded, first_bytes + std::string(size - first_bytes.size(), '\n'), kRw);
            fs::rename(padded, file);
            fs::last_write_time(file, when);
            EXPECT_TRUE(CertStore::Open(store.Folder(), prompt.Get()).At(0).certificate == first.certificate);
            WriteFile(file, second_bytes + std::string(size - second_bytes.size(), '\n'), kRw);
        }
        fs::last_write_time(file, when);
        // Guards the setup: with equal size and time only the content differs. Without this check
        // the test could pass merely because the size had changed.
        ASSERT_EQ(fs::file_size(file), size);
        // A new prompt starts the count at zero. The locked replacement has to be asked for again,
        // since the key kept for the first file must not be handed out for the second.
        ScriptedPrompt again{{"s3nh@"}, {}};
        CertStore changed = CertStore::Open(store.Folder(), again.Get());
        EXPECT_TRUE(changed.At(0).certificate == second.certificate);
        EXPECT_TRUE(changed.PrivateKeyOf(0)->Matches(second.certificate));
        EXPECT_EQ(again.asked.size(), c.keyLocked ? 1u : 0u);

        // Opened to others afterwards: refused although it was listed before.
        fs::permissions(file, kRw | fs::perms::others_read, fs::perm_options::replace);
        const std::string message = MessageOf<CertStoreError>([&] { CertStore::Open(store.Folder()); });
        EXPECT_NE(message.find("chmod 600"), std::string::npos) << message;
    }
    // Leaves no unlocked key behind for the tests that follow in the same process.
    ForgetUnlockedKeys();
}

TEST(CertStore, PasswordIsAskedWhenTheKeyIsNeeded) {
    TestIdentity id = TestPki::Shared().Signer();
    TestStore store;
    TestStore::Pkcs12Options options;
    options.password = "s3nh@";
    // Keeps the certificate readable while the key is locked, which is what lets Open list the
    // entry without a question.
    options.encryptCertificates = false;
    store.AddPkcs12("a.pfx", id, options);

    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        int expectedQuestions;
        // If both this and cancelled are false, the case expects WrongPassword after the last
        // attempt.
        bool unlocked;
        bool cancelled;
    };
    // In the last case the right password stands fourth in the list and must not be reached: the
    // three wrong answers use up kPasswordAttempts.
    const Case cases[] = {
        {"answered", {"s3nh@"}, 1, true, false},
        {"wrong then right", {"x", "s3nh@"}, 2, true, false},
        {"cancelled", {std::nullopt}, 1, false, true},
        {"wrong three times", {"a", "b", "c", "s3nh@"}, kPasswordAttempts, false, false},
    };
    for (const Case& c : cases) {
        ForgetUnlockedKeys();  // each case starts in a process that never opened the key
        ScriptedPrompt prompt{c.answers, {}};
        CertStore opened = CertStore::Open(store.Folder(), prompt.Get());
        ASSERT_EQ(opened.Count(), 1u);
        EXPECT_TRUE(prompt.asked.empty()) << "listing must not ask: " << c.what;
        EXPECT_TRUE(opened.At(0).protectedByPassword);
        EXPECT_TRUE(opened.At(0).hasPrivateKey);
        EXPECT_TRUE(opened.At(0).certificate == id.certificate);
        if (c.unlocked) {
            EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(id.certificate)) << c.what;
            EXPECT_TRUE(opened.PrivateKeyOf(0));  // kept for the store's lifetime: no second question
        } else if (c.cancelled) {
            // Cancelling is reported by its own exception type, so a caller can tell it from a
            // password that was wrong.
            EXPECT_THROW(opened.PrivateKeyOf(0), PasswordCancelled) << c.what;
        } else {
            std::string message = MessageOf<WrongPassword>([&] { opened.PrivateKeyOf(0); });
            EXPECT_EQ(message.find("s3nh@"), std::string::npos);
        }
        // This has to be an ASSERT, because the loop below reads asked up to expectedQuestions.
        ASSERT_EQ(static_cast<int>(prompt.asked.size()), c.expectedQuestions) << c.what;
        for (int i = 0; i < c.expectedQuestions; ++i) {
            // Attempts are counted from 1, and each repeated question carries the same file and
            // label. The label can be more than the file name here because the certificates are
            // not encrypted.
            EXPECT_EQ(prompt.asked[i].attempt, i + 1);
            EXPECT_EQ(prompt.asked[i].file, store.Folder() / "a.pfx");
            EXPECT_EQ(prompt.asked[i].label, "Empresa Teste Assinante");
        }
    }
}

TEST(CertStore, EncryptedCertificatesAskWhileListing) {
    TestIdentity id = TestPki::Shared().Signer();
    TestStore store;
    // Given only a password, the file has its certificates encrypted as well, so even listing the
    // entry needs the password and Open itself asks.
    store.AddPkcs12("a.p12", id, "segredo");

    ScriptedPrompt prompt{{"segredo"}, {}};
    CertStore opened = CertStore::Open(store.Folder(), prompt.Get());
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].label, "a.p12");  // nothing else is known before unlocking
    EXPECT_TRUE(opened.At(0).certificate == id.certificate);
    EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(id.certificate));
    // Still one question: the password given during listing also served to take the key.
    EXPECT_EQ(prompt.asked.size(), 1u);

    // Without this the key unlocked above would be found again and the cancelling prompt would not
    // be asked at all.
    ForgetUnlockedKeys();
    ScriptedPrompt cancel{{std::nullopt}, {}};
    // Cancelling stops the whole listing with an exception; the locked entry is not silently left
    // out.
    EXPECT_THROW(CertStore::Open(store.Folder(), cancel.Get()), PasswordCancelled);
    // Without any prompt installed nothing can be unlocked.
    EXPECT_THROW(CertStore::Open(store.Folder()), PasswordCancelled);
}

// Every use of a certificate opens the store anew (one store per library call): the password is
// asked the first time only, for each kind of protected file. A wrong password keeps nothing,
// and a changed file (content or modification time) is asked for again.
TEST(CertStore, PasswordIsAskedOncePerProcessForAnUnchangedFile) {
    TestPki& pki = TestPki::Shared();
    const TestIdentity id = pki.Signer();
    TestStore::Pkcs12Options keyOnly;
    keyOnly.password = "s3nh@";
    keyOnly.encryptCertificates = false;
    // Differs from keyOnly in that the certificates stay encrypted too, so the question comes from
    // Open and not from PrivateKeyOf.
    TestStore::Pkcs12Options everything;
    everything.password = "s3nh@";
    const struct {
        const char* what;
        const char* file;
        std::function<void(TestStore&, const char*)> add;
    } cases[] = {
        {"PKCS#12, key locked", "a.pfx", [&](TestStore& s, const char* f) { s.AddPkcs12(f, id, keyOnly); }},
        {"PKCS#12, everything locked", "a.p12", [&](TestStore& s, const char* f) { s.AddPkcs12(f, id, everything); }},
        {"PEM, key encrypted", "a.pem", [&](TestStore& s, const char* f) { s.AddPem(f, id, "s3nh@"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetUnlockedKeys();
        TestStore store;
        c.add(store, c.file);
        const fs::path file = store.Folder() / c.file;
        // Opens the store and takes the key as one library call does; the questions it asked.
        auto use = [&](std::vector<std::optional<std::string>> answers, bool unlocks) {
            // Each call has its own prompt, so the returned count covers this one use only.
            ScriptedPrompt prompt{std::move(answers), {}};
            if (unlocks) {
                CertStore opened = CertStore::Open(store.Folder(), prompt.Get());
                EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(id.certificate));
            } else {
                // Open and PrivateKeyOf stand in one expression because the exception comes from
                // Open when everything is locked and from PrivateKeyOf when only the key is.
                EXPECT_THROW(CertStore::Open(store.Folder(), prompt.Get()).PrivateKeyOf(0), WrongPassword);
            }
            return prompt.asked.size();
        };
        EXPECT_EQ(use({"a", "b", "c"}, false), 3u);
        EXPECT_EQ(use({"errada", "s3nh@"}, true), 2u);  // the wrong password was kept nowhere
        // With an empty script any question would be taken as cancelled and throw, so these uses
        // can succeed only with the key kept from before.
        for (int call = 0; call < 3; ++call) EXPECT_EQ(use({}, true), 0u) << "call " << call;

        // Another thread of the process finds the key as well.
        std::vector<std::thread> threads;
        // Counts both questions and keys that do not match, so zero after 4 threads with 5
        // openings each means that all 20 went well. It is atomic because the threads share it.
        std::atomic<int> asked{0};
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int call = 0; call < 5; ++call) {
                    CertStore opened = CertStore::Open(store.Folder(), [&](const PasswordRequest&) -> std::optional<std::string> {
                        ++asked;
                        return std::nullopt;
                    });
                    if (!opened.PrivateKeyOf(0)->Matches(id.certificate)) ++asked;
                }
            });
        }
        // The threads use local variables by reference, so they have to end before the count is
        // read and before those variables go away.
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(asked.load(), 0);

        // The same bytes with a new modification time: asked again.
        const auto when = fs::last_write_time(file);
        // A whole hour is a difference that no file system rounds away. The second use below shows
        // that the new time is remembered in turn.
        fs::last_write_time(file, when - std::chrono::hours(1));
        EXPECT_EQ(use({"s3nh@"}, true), 1u);
        EXPECT_EQ(use({}, true), 0u);
        // Replaced by a file with another password: asked again, and the old one does not serve.
        fs::remove(file);
        // The names are compared as strings because c.file is a plain pointer, and comparing
        // pointers would not compare the text. The replacement keeps the kind of locking of the
        // case and changes only the password.
        TestStore::Pkcs12Options other = c.file == std::string("a.pfx") ? keyOnly : everything;
        other.password = "outra";
        if (c.file == std::string("a.pem")) {
            store.AddPem(c.file, id, "outra");
        } else {
            store.AddPkcs12(c.file, id, other);
        }
        // The old password is offered first and has to fail, which makes two questions; a single
        // one would mean that it had still been accepted.
        EXPECT_EQ(use({"s3nh@", "outra"}, true), 2u);
        EXPECT_EQ(use({}, true), 0u);
    }
    ForgetUnlockedKeys();
}

// The older OpenSSL form of a key ("RSA PRIVATE KEY", "EC PRIVATE KEY"), encrypted with its
// Proc-Type header when a password is given.
std::string TraditionalKeyPem(const TestIdentity& id, const std::string& password = {}) {
    // The memory BIO owns the written text and BIO_get_mem_data only points into it, so the text
    // is copied to a string before BIO_free.
    BIO* bio = BIO_new(BIO_s_mem());
    // A null cipher writes the key in clear; with a password it is encrypted with AES-128-CBC. If
    // writing fails the result is empty text, which the test below checks for before using it.
    const bool ok = PEM_write_bio_PrivateKey_traditional(
                        bio, id.key->Native(), password.empty() ? nullptr : EVP_aes_128_cbc(),
                        password.empty() ? nullptr : reinterpret_cast<unsigned char*>(const_cast<char*>(password.data())),
                        static_cast<int>(password.size()), nullptr, nullptr) == 1;
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem = ok ? std::string(data, static_cast<size_t>(length)) : std::string();
    BIO_free(bio);
    return pem;
}

// Every PEM form of a key reads to the entry's key (RSA keys take a quicker road than others),
// asking for the password only when the block is encrypted.
TEST(CertStore, PemKeysOfEveryFormUnlock) {
    TestPki& pki = TestPki::Shared();
    const TestIdentity rsa = pki.Signer(), ec = pki.NonRsa();
    const struct {
        const char* what;
        const TestIdentity& id;
        std::string keyPem;
        // Exactly the answers that are needed, so their number is also the number of questions
        // expected: none for a key in clear, two when the first password is wrong.
        std::vector<std::optional<std::string>> answers;
    } cases[] = {
        {"RSA PKCS#8", rsa, rsa.KeyPem(), {}},
        {"RSA PKCS#8 encrypted, wrong password first", rsa, rsa.KeyPem("chave"), {"errada", "chave"}},
        {"RSA traditional", rsa, TraditionalKeyPem(rsa), {}},
        {"RSA traditional encrypted", rsa, TraditionalKeyPem(rsa, "chave"), {"chave"}},
        {"EC PKCS#8", ec, ec.KeyPem(), {}},
        {"EC PKCS#8 encrypted", ec, ec.KeyPem("chave"), {"chave"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.keyPem.empty());
        TestStore store;
        // Certificate and key go into one file, the certificate first. The file holds a key, so it
        // is written with mode 0600.
        WriteFile(store.Folder() / "a.pem", c.id.CertificatePem() + c.keyPem, kRw);
        ScriptedPrompt prompt{c.answers, {}};
        CertStore opened = CertStore::Open(store.Folder(), prompt.Get());
        ASSERT_EQ(opened.Count(), 1u);
        EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(c.id.certificate));
        EXPECT_EQ(prompt.asked.size(), c.answers.size());
    }
}

TEST(CertStore, InstalledPromptServesStoresWithoutTheirOwn) {
    TestIdentity id = TestPki::Shared().Signer();
    TestStore store;
    store.AddPem("a.pem", id, "chave");
    int asked = 0;
    // The prompt is installed for the whole process and refers to the local counter, so it has to
    // be removed before this test returns. Tests that expect an unanswered question to be
    // cancelled also depend on its removal.
    InstallPasswordPrompt([&](const PasswordRequest&) -> std::optional<std::string> {
        ++asked;
        return "chave";
    });
    CertStore opened = CertStore::Open(store.Folder());
    EXPECT_TRUE(opened.At(0).protectedByPassword);
    // A PEM entry shows that its key is protected without anyone being asked; the question comes
    // with PrivateKeyOf.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(id.certificate));
    EXPECT_EQ(asked, 1);
    InstallPasswordPrompt({});
}

TEST(CertStore, ExpiredKeylessAndNonRsaEntries) {
    TestPki& pki = TestPki::Shared();
    TestIdentity expired = pki.Expired(), soon = pki.ExpiringSoon(3), keyless = pki.Signer(), ec = pki.NonRsa();
    TestStore store;
    // The leading digits fix the row of each entry, since rows follow the file names.
    store.AddPkcs12("1-expired.pfx", expired);
    store.AddPem("2-soon.pem", soon);
    store.AddCertificateOnly("3-keyless.pem", keyless);
    TestStore::Pkcs12Options noKey;
    noKey.includeKey = false;
    store.AddPkcs12("4-keyless.p12", keyless, noKey);
    store.AddPem("5-ec.pem", ec);

    CertStore opened = CertStore::Open(store.Folder());
    ASSERT_EQ(opened.Count(), 5u);
    EXPECT_TRUE(opened.At(0).certificate.IsExpired());
    EXPECT_TRUE(opened.PrivateKeyOf(0)->Matches(expired.certificate));  // listed and usable; callers warn
    auto left = opened.At(1).certificate.NotAfter() - std::chrono::system_clock::now();
    // Both divisions cut off the remainder, so 3 stands for at least 72 and less than 96 hours.
    // With 71 hours left the result would be 2.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(left).count() / 24, 3);
    // Row 2 is a PEM file and row 3 a PKCS#12 file. Both are listed without a key, and the error
    // comes only when the key is asked for, with the same message for both.
    for (size_t row : {2u, 3u}) {
        EXPECT_FALSE(opened.At(row).hasPrivateKey);
        EXPECT_EQ(MessageOf<CryptoError>([&] { opened.PrivateKeyOf(row); }), kNoPrivateKeyMessage);
    }
    // An EC key is listed and handed out like any other; the store does not filter by algorithm.
    EXPECT_EQ(opened.PrivateKeyOf(4)->Algorithm(), KeyAlgorithm::EC);
}

TEST(CertStore, RefusesBrokenEntries) {
    TestPki& pki = TestPki::Shared();
    TestIdentity a = pki.Signer();
    CertificateOptions other;
    // Gives b another key than a has, which the mixed entry below depends on.
    other.keySlot = 1;
    TestIdentity b = pki.Issue(other);
    {
        TestStore store;
        // The extension makes this file an entry, so unreadable content stops the opening, and the
        // message has to name the file to be found.
        WriteFile(store.Folder() / "bad.pfx", "not pkcs12", kRw);
        std::string message = MessageOf<CertStoreError>([&] { CertStore::Open(store.Folder()); });
        EXPECT_NE(message.find("bad.pfx"), std::string::npos);
    }
    {
        TestStore store;
        // A key alone is no entry: without a certificate there is nothing to list, and Open
        // refuses the file.
        WriteFile(store.Folder() / "nocert.pem", b.KeyPem(), kRw);
        EXPECT_THROW(CertStore::Open(store.Folder()), CertStoreError);
    }
    {
        TestStore store;
        // Both blocks are valid by themselves, so the store opens. That they do not belong
        // together is noticed only when the key is taken.
        WriteFile(store.Folder() / "mixed.pem", a.CertificatePem() + b.KeyPem(), kRw);
        CertStore opened = CertStore::Open(store.Folder());
        std::string message = MessageOf<CertStoreError>([&] { opened.PrivateKeyOf(0); });
        EXPECT_NE(message.find("não corresponde"), std::string::npos);
    }
}

TEST(CertStore, OtherCertificatesOfAnEntryFormItsChain) {
    TestPki& pki = TestPki::Shared();
    TestIdentity id = pki.Signer();
    TestStore store;
    TestStore::Pkcs12Options withCa;
    withCa.includeCa = true;
    store.AddPkcs12("1.pfx", id, withCa);
    // The same options are used again for the second file, now with a locked key. Its certificates
    // stay readable, so the chain is complete although the store below is opened without a prompt.
    withCa.password = "x";
    withCa.encryptCertificates = false;
    store.AddPkcs12("2.pfx", id, withCa);
    // The authority's certificate stands between the entry's own certificate and its key. It must
    // go to the chain and not be taken for the entry's certificate.
    WriteFile(store.Folder() / "3.pem", id.CertificatePem() + pki.Ca().CertificatePem() + id.KeyPem(), kRw);
    store.AddPem("4.pem", id);

    CertStore opened = CertStore::Open(store.Folder());
    ASSERT_EQ(opened.Count(), 4u);
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(opened.At(row).certificate == id.certificate) << row;
        // The size of 1 also shows that the entry's own certificate is not repeated in its chain.
        ASSERT_EQ(opened.At(row).chain.size(), 1u) << row;
        EXPECT_TRUE(opened.At(row).chain[0] == pki.Ca().certificate) << row;
    }
    EXPECT_TRUE(opened.At(3).chain.empty());
}
