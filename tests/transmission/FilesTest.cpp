// The files of the transmission library: the return file, the answer file and line joining.
#include "Transmission.h"

#include "TestPki.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace castrel;

namespace {

using esocial::testing::readFile;

class CastrelFiles : public ::testing::Test {
protected:
    esocial::testing::TempFolder temp_;
    fs::path dir_ = temp_.Path();
};

TEST(CastrelLines, JoinedWithCrLf) {
    const std::pair<const char *, const char *> cases[] = {
        {"", ""}, {"a", "a\r\n"}, {"a\n", "a\r\n"}, {"a\r\nb", "a\r\nb\r\n"}, {"a\n\nb\n", "a\r\n\r\nb\r\n"},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(joinLinesCrLf(in), out) << in;
    EXPECT_EQ(AdicionarBOMUTF8("x"), "\xEF\xBB\xBFx");
}

TEST_F(CastrelFiles, ReturnFilesArePrivateAndNeverOverwritten) {
    std::vector<fs::path> made;
    for (int i = 0; i < 3; ++i) made.push_back(saveReturnFile(dir_, "resposta " + std::to_string(i)));
    // Within one second the names only differ by the counter (when the clock ticks, by time).
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].parent_path(), dir_);
        EXPECT_EQ(made[i].filename().string().rfind("Retorno_esocial_", 0), 0u);
        EXPECT_EQ(made[i].extension(), ".xml");
        EXPECT_EQ(readFile(made[i].string()), "resposta " + std::to_string(i));
        struct stat st;
        ASSERT_EQ(::stat(made[i].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]);
    }
    EXPECT_THROW(saveReturnFile(dir_ / "nao-existe", "x"), std::runtime_error);
}

TEST_F(CastrelFiles, ReturnFileDoesNotFollowALinkPlantedOnItsName) {
    // A link with the next name is skipped, never written through.
    fs::path target = dir_ / "alvo";
    fs::path first = saveReturnFile(dir_, "um");
    std::string name = first.filename().string();
    fs::path next = dir_ / (name.substr(0, name.size() - 4) + "_2.xml");
    fs::create_symlink(target, next);
    fs::path second = saveReturnFile(dir_, "dois");
    EXPECT_NE(second, next);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(CastrelFiles, AnswerFileIsReplacedWhole) {
    fs::path answer = dir_ / "resposta.xml";
    writeFileReplacing(answer, "antiga");
    writeFileReplacing(answer, "nova");
    EXPECT_EQ(readFile(answer.string()), "nova");
    EXPECT_THROW(writeFileReplacing(dir_ / "nao-existe" / "r.xml", "x"), std::runtime_error);
    // No temporary file is left behind.
    size_t count = 0;
    for (const auto &e : fs::directory_iterator(dir_)) (void)e, ++count;
    EXPECT_EQ(count, 1u);
}

}  // namespace
