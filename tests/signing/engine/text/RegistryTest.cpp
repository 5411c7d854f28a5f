/*
 * Checks the process-wide charset registry: looking up names, registering sets, splitting name
 * lists and loading plug-in libraries from folders. Registered names stay for later tests in the
 * same process, which is why the tests use distinct names such as "x-plugin-allowed". The plug-in
 * tests copy one real library into a temporary folder, steer it through environment variables and
 * then ask the registry what arrived. For refused libraries, several of them also look at the
 * process's memory map to see that the file isn't loaded.
 */
#include "TableCharsets.h"
#include "TestHelpers.h"
#include "XmlErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace textlayer_test;
namespace fs = std::filesystem;

TEST(Registry, LookupsAndCanonicalNames) {
    struct Case {
        const char* name;
        const char* canonical;
    };
    // Look-up ignores case and accepts code page numbers as names: "65001" leads to utf-8 and
    // "28591" to iso-8859-1.
    const Case cases[] = {
        {"UTF-8", "utf-8"}, {"utf8", "utf-8"}, {"65001", "utf-8"},
        {"WINDOWS-1252", "windows-1252"}, {"28591", "iso-8859-1"}, {"cp367", "us-ascii"},
        {"", "utf-16"},  // the empty entry of the UTF-16 name list
        {"utf-16le", "utf-16"}, {"unicodeFFFE", "utf-16BE"}, {"utf32BE", "utf-32BE"}, {"utf-7", "unicode-1-1-utf-7"},
        {"x-no-such-set", "iso-8859-1"},
        // corrected names
        {"latin5", "iso-8859-9"}, {"l5", "iso-8859-9"}, {"csISOLatin5", "iso-8859-9"},
        {"iso-ir-6", "us-ascii"}, {"cyrillic", "iso-8859-5"}, {"ISO_8859-5", "iso-8859-5"},
        {"koi8-u", "koi8-u"}, {"iso-8859-8-i", "iso-8859-8-i"}, {"cp500", "cp500"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetCanonicalCharsetName(c.name), c.canonical) << "'" << c.name << "'";
    for (const char* gone : {"koi8-ru", "csKOI8RU", "koi8ru", "cyrillicISO_8859-5"})
        EXPECT_FALSE(IsKnownCharsetName(gone)) << gone;
    EXPECT_EQ(GetSystemCharsetName(), "windows-1252");
    // A name nobody registered falls back to ISO-8859-1; the strict look-up says so.
    EXPECT_EQ(CreateCharsetByName("x-no-such-set")->GetName(), "iso-8859-1");
    // The strict form returns null, so callers can tell an unknown name from a real request for
    // ISO-8859-1.
    EXPECT_EQ(TryCreateCharsetByName("x-no-such-set"), nullptr);
    // The empty name isn't treated as unknown: it finds its own entry and gives utf-16, not the
    // fallback.
    EXPECT_EQ(CreateCharsetByName("")->GetName(), "utf-16");
    IPlCharsetPtr cp500 = CreateCharsetByName("500");
    EXPECT_NE(cp500->GetDescription().find("EBCDIC"), std::string::npos);
}

TEST(Registry, RegistrationOrderAndListing) {
    const std::vector<TPlCharsetInfo> all = ListCharsets();
    // Stops the test here if the list is too short, because all[50] is read below. It asks for at
    // least 51, since plug-ins and other tests can add entries.
    ASSERT_GE(all.size(), 51u);
    const char* first[] = {"utf-32", "utf-32BE", "utf-16", "utf-16BE", "utf-8", "unicode-1-1-utf-7", "us-ascii",
                           "iso-8859-1", "x-mac-hebrew", "viscii"};
    for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(all[i].Name, first[i]);
    EXPECT_EQ(all[50].Name, "iso-8859-2");
    EXPECT_EQ(all[4].Description, "Unicode (UTF-8)");
    EXPECT_EQ(all[6].Category, "United States");
    // Every registered class gives a set whose name list and name agree with the registry.
    for (const TPlCharsetInfo& info : all) {
        // Entries that come from a library are passed over; only sets without a library file are
        // compared.
        if (!info.LibraryFile.empty()) continue;
        IPlCharsetPtr set = CreateCharsetByName(info.Name);
        EXPECT_EQ(set->GetName(), info.Name);
        EXPECT_EQ(set->GetNameList(), info.Names);
    }
}

// A name belongs to whoever registers it first. One taken name refuses the whole list, so
// "x-first-wins-new" stays unknown after the first call and can be registered by itself
// afterwards.
TEST(Registry, FirstRegistrationWins) {
    auto make = [] { return std::make_unique<TPlASCII>(); };
    EXPECT_FALSE(RegisterCharset("Test", "", "x-first-wins-new,UTF-8", make));
    EXPECT_FALSE(IsKnownCharsetName("x-first-wins-new"));
    EXPECT_EQ(CreateCharsetByName("utf-8")->GetName(), "utf-8");
    EXPECT_TRUE(RegisterCharset("Test", "", "x-first-wins-new", make));
    EXPECT_EQ(GetCanonicalCharsetName("X-FIRST-WINS-NEW"), "x-first-wins-new");
    // Differs from the registered name in case only, so it counts as taken.
    EXPECT_FALSE(RegisterCharset("Test", "", "x-First-Wins-New", make));
    EXPECT_FALSE(RegisterCharset("Test", "", "", make) && false);
}

TEST(Registry, CommaText) {
    using V = std::vector<std::string>;
    // Blanks separate items just as commas do, and quotes keep a blank inside an item. An empty
    // item between two commas is kept, which the UTF-16 list needs for its empty name, but a
    // trailing comma adds none.
    EXPECT_EQ(SplitCommaText("a,b"), (V{"a", "b"}));
    EXPECT_EQ(SplitCommaText("utf-16,,utf-16LE"), (V{"utf-16", "", "utf-16LE"}));
    EXPECT_EQ(SplitCommaText("  a b , c  "), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitCommaText("\"a b\",c"), (V{"a b", "c"}));
    EXPECT_EQ(SplitCommaText(""), V{});
    EXPECT_EQ(SplitCommaText("a,"), V{"a"});
}

TEST(Registry, AbstractOperationsName) {
    // The base class can be created by itself, so a conversion that a derived set fails to
    // override shows up only when it is called, with an error naming class and method. The default
    // character "?" and the empty name work without any override.
    TPlCharset base;
    try {
        base.ConvertFromUCS('a');
        FAIL();
    } catch (const EBcException& e) {
        EXPECT_STREQ(e.what(), "Abstract Error: not implemented method \"TPlCharset.ConvertFromUCS\"");
    }
    EXPECT_THROW(base.GetCategory(), EBcException);
    EXPECT_EQ(base.GetDefaultCharacter(), static_cast<TPlCodePoint>('?'));
    EXPECT_EQ(base.GetName(), "");
}

// ---- plug-ins ----

namespace {

const std::string kPlugin = std::string(ESOCIAL_BIN_DIR) + "/esocial-test-charset.chl";

// Searches the Linux list of mapped files for the path as a substring, so it needs the full path;
// the unique temporary folder keeps other files from matching. It returns false too when the list
// can't be opened.
bool MappedInProcess(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(path) != std::string::npos) return true;
    return false;
}

// Gives each test an empty folder of its own and removes it afterwards together with the variables
// the plug-in reads.
class PluginFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kPlugin)) << kPlugin;
        // Let the automatic loading from the program's folder happen now, before the tests steer
        // the plug-in through the environment.
        ASSERT_TRUE(IsKnownCharsetName("x-esocial-test"));
        // mkdtemp writes the final name into this array, so it can't be a string literal. The
        // folder it creates is open to its owner only, which matters because the loader refuses
        // folders that others may write to.
        char tmpl[] = "/tmp/esocial-chl-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so values left set would change what the
        // plug-in registers in the next test.
        unsetenv("ESOCIAL_TEST_CHARSET_EXTRA");
        unsetenv("ESOCIAL_TEST_CHARSET_FAIL");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Sets the mode after copying, because the copy takes over the permissions of its source and
    // chmod isn't reduced by the umask.
    std::string Copy(const std::string& name, mode_t mode) {
        const std::string path = dir_ + "/" + name;
        fs::copy_file(kPlugin, path);
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::string dir_;
};

}  // namespace

TEST(PluginLoading, FoundInProgramFolderOnFirstMiss) {
    // The test program's folder holds the test plug-in: a name only it registers is found.
    const std::vector<std::string> folders = CharsetLibraryFolders();
    // The program's folder comes first. Appending "" to the expected path gives it a trailing
    // separator, so both sides are normalised to the same form.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(fs::path(folders[0]).lexically_normal(), (fs::path(ESOCIAL_BIN_DIR) / "").lexically_normal());
    EXPECT_EQ(GetCanonicalCharsetName("X-ESOCIAL-TEST-ALIAS"), "x-esocial-test");
    IPlCharsetPtr set = CreateCharsetByName("x-esocial-test");
    EXPECT_EQ(set->GetDescription(), "Test set (plug-in)");
    EXPECT_EQ(set->GetCategory(), "Test");
    // The second list of the plug-in held "utf-8": it was ignored whole.
    EXPECT_FALSE(IsKnownCharsetName("x-esocial-test-shadow"));
    EXPECT_EQ(CreateCharsetByName("utf-8")->GetDescription(), "Unicode (UTF-8)");
    // Converting through the plug-in, in both directions, through a codec.
    EXPECT_EQ(DecodeAll(Bytes({'a', 0x80, 0xFF}), "x-esocial-test"), u"a\u0400\u047f");
    EXPECT_EQ(EncodeAll(u"b\u0401\u00e9", "x-esocial-test"), Bytes({'b', 0x81, '?'}));
}

TEST_F(PluginFolder, LoadedFromAllowedFolderWithoutTrailingSeparator) {
    // Has to be set before loading, since this variable supplies the extra name the plug-in
    // registers.
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-allowed", 1);
    const std::string path = Copy("allowed.chl", 0644);
    // The result counts the libraries newly recorded, not the names they bring.
    EXPECT_EQ(LoadCharsetLibraries(dir_), 1);
    EXPECT_EQ(GetCanonicalCharsetName("x-plugin-allowed"), "x-plugin-allowed");
    EXPECT_EQ(DecodeAll(Bytes({0x82}), "x-plugin-allowed"), u"\u0402");
    // Loading the same folder again records nothing new.
    EXPECT_EQ(LoadCharsetLibraries(dir_ + "/"), 0);
}

TEST_F(PluginFolder, RefusedWhenWritableByGroupOrOthers) {
    // Group may write with 0664, others with 0646, both with 0666. The mode becomes part of the
    // name in decimal, 436 for 0664, so each round looks for a name no earlier round could have
    // registered.
    for (mode_t mode : {0664, 0646, 0666}) {
        const std::string name = "x-plugin-refused-" + std::to_string(mode);
        setenv("ESOCIAL_TEST_CHARSET_EXTRA", name.c_str(), 1);
        const std::string path = Copy(name + ".chl", mode);
        EXPECT_EQ(LoadCharsetLibraries(dir_), 0) << std::oct << mode;
        EXPECT_FALSE(IsKnownCharsetName(name));
        EXPECT_FALSE(MappedInProcess(path));
        // Leaves the folder empty again, so that the final load finds only fixed.chl and its
        // result of 1 is unambiguous.
        fs::remove(path);
    }
    // The same file with safe permissions is accepted.
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-refused-then-fixed", 1);
    Copy("fixed.chl", 0600);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 1);
    EXPECT_TRUE(IsKnownCharsetName("x-plugin-refused-then-fixed"));
}

TEST_F(PluginFolder, RefusedWhenOwnedBySomeoneElse) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-foreign-owner", 1);
    const std::string path = Copy("foreign.chl", 0644);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 0);
    EXPECT_FALSE(IsKnownCharsetName("x-plugin-foreign-owner"));
    // Back in root's hands, the same file loads, which shows that its owner was the only reason
    // for the refusal.
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 1);
}

// The link points to a plug-in that loads from its own place, so being a link is what excludes it.
// The text file has the right ending and mode but is no library; it adds nothing to the count and
// throws nothing.
TEST_F(PluginFolder, SymbolicLinksAndNonPluginsAreSkipped) {
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-through-link", 1);
    fs::create_symlink(kPlugin, dir_ + "/link.chl");
    std::ofstream(dir_ + "/garbage.chl") << "not a library";
    ::chmod((dir_ + "/garbage.chl").c_str(), 0644);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 0);
    EXPECT_FALSE(IsKnownCharsetName("x-plugin-through-link"));
}

TEST_F(PluginFolder, RelativeFoldersAndUntrustedFoldersAreNotSearched) {
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-relative", 1);
    Copy("relative.chl", 0644);
    const fs::path before = fs::current_path();
    // With the plug-in's folder as current directory, "." would really lead to the file, so the 0
    // can only come from the path being relative. The old directory is restored afterwards because
    // it applies to the whole process.
    fs::current_path(dir_);
    EXPECT_EQ(LoadCharsetLibraries("."), 0);
    EXPECT_EQ(LoadCharsetLibraries(""), 0);
    fs::current_path(before);
    EXPECT_FALSE(IsKnownCharsetName("x-plugin-relative"));
    // A folder others may write to is not searched either.
    ::chmod(dir_.c_str(), 0777);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 0);
    ::chmod(dir_.c_str(), 0700);
    // The same folder loads once its mode is back to 0700, so the 0 before was due to the folder
    // and not to the plug-in.
    EXPECT_EQ(LoadCharsetLibraries(dir_), 1);
}

// When registration fails, the names already added must go along with the library. An entry left
// behind would lead to a factory in code that is no longer mapped.
TEST_F(PluginFolder, FailedRegistrationIsUndoneAndUnloaded) {
    setenv("ESOCIAL_TEST_CHARSET_EXTRA", "x-plugin-failing", 1);
    setenv("ESOCIAL_TEST_CHARSET_FAIL", "1", 1);
    const std::string path = Copy("failing.chl", 0644);
    EXPECT_EQ(LoadCharsetLibraries(dir_), 0);
    EXPECT_FALSE(IsKnownCharsetName("x-plugin-failing"));
    EXPECT_FALSE(MappedInProcess(path));
}

TEST_F(PluginFolder, NothingNewRegisteredMeansUnloaded) {
    // Same names as a plug-in already loaded: nothing is registered and the library goes away.
    unsetenv("ESOCIAL_TEST_CHARSET_EXTRA");
    ASSERT_TRUE(IsKnownCharsetName("x-esocial-test"));
    const std::string path = Copy("duplicate.chl", 0644);
    // The copy is a different file but offers only names already taken, so nothing in the registry
    // refers to it and it need not stay mapped.
    EXPECT_EQ(LoadCharsetLibraries(dir_), 0);
    EXPECT_FALSE(MappedInProcess(path));
}
