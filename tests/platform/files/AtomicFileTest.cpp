#include "platform/files/AtomicFile.h"
#include "tests/support/TestPki.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using esocial::files::FileError;
using esocial::files::ReplaceOptions;
using esocial::files::replaceFile;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, NewFilesTakeTheGivenModeAndReplacedOnesKeepTheirs) {
    esocial::testsupport::TempFolder dir;
    const fs::path f = dir / "a.xml";
    ReplaceOptions opts;
    opts.newFileMode = 0640;
    replaceFile(f.string(), "one", opts);
    EXPECT_EQ(read(f), "one");
    EXPECT_EQ(modeOf(f), 0640u);
    ::chmod(f.c_str(), 0604);
    replaceFile(f.string(), "two", opts);
    EXPECT_EQ(read(f), "two");
    EXPECT_EQ(modeOf(f), 0604u);
    opts.keepExistingMode = false;
    replaceFile(f.string(), "three", opts);
    EXPECT_EQ(modeOf(f), 0640u);
    EXPECT_EQ(entries(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, ALinkIsFollowedOrReplacedAsAsked) {
    esocial::testsupport::TempFolder dir;
    const fs::path target = dir / "target.xml", link = dir / "link.xml";
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    replaceFile(link.string(), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "new");
    ReplaceOptions opts;
    opts.followLinks = false;
    replaceFile(link.string(), "own");
    replaceFile(link.string(), "own", opts);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "own");
    EXPECT_EQ(read(link), "own");
}

TEST(AtomicFile, FailuresSayWhyAndLeaveNothingBehind) {
    esocial::testsupport::TempFolder dir;
    EXPECT_THROW(replaceFile((dir / "missing" / "a.xml").string(), "x"), FileError);
    EXPECT_THROW(replaceFile(dir.Path().string(), "x"), FileError);
    EXPECT_THROW(replaceFile("", "x"), FileError);
    try {
        replaceFile((dir / "missing" / "a.xml").string(), "x");
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/a.xml"), std::string::npos);
        EXPECT_EQ(e.error(), ENOENT);
    }
    EXPECT_EQ(entries(dir.Path()), 0u);
}

// Written a piece at a time, the new contents stand only once flushed and committed; dropped
// before, or committed unflushed, they leave the old file as it was and nothing beside it.
TEST(AtomicFile, PiecesStandOnlyOnceFlushedAndCommitted) {
    esocial::testsupport::TempFolder dir;
    const fs::path file = dir / "a.xml";
    replaceFile(file.string(), "old");
    {
        esocial::files::PendingReplacement pending(file.string());
        pending.append("new ");
        pending.append("");
        pending.append("contents");
        EXPECT_EQ(read(file), "old");
        EXPECT_EQ(entries(dir.Path()), 2u);
    }
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(entries(dir.Path()), 1u);
    {
        esocial::files::PendingReplacement pending(file.string());
        pending.append("half");
        EXPECT_THROW(pending.commit(), FileError);
    }
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(entries(dir.Path()), 1u);
    esocial::files::PendingReplacement pending(file.string());
    pending.append("new ");
    pending.sync();  // on disk early, and still open for more
    EXPECT_EQ(read(file), "old");
    pending.append("contents");
    pending.flush();
    EXPECT_THROW(pending.append("late"), FileError);
    EXPECT_THROW(pending.sync(), FileError);
    pending.commit();
    EXPECT_EQ(read(file), "new contents");
    EXPECT_EQ(entries(dir.Path()), 1u);
}

}  // namespace
