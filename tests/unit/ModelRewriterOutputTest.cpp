// Opening and completing outputs: what may never be overwritten, links, permissions, failed passes and
// sources that are not ASCII models.
#include "model/ModelRewriter.h"
#include "support/FakeFileSystem.h"
#include "support/FreshRunLog.h"
#include "support/MessageRecorder.h"
#include "support/ModelTestSupport.h"
#include "support/RewriterTest.h"
#include "support/RunLog.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// With an identity group and the "*" substitute, the output equals the source byte for byte,
// because the node line's name is replaced by itself.
const std::string kSource = "node small_hat01\r\nverts 1\r\n1 2 3\r\nendnode\r\n";
const std::string kOutput = "node small_hat01\r\nverts 1\r\n1 2 3\r\nendnode\r\n";

class ModelRewriterOutput : public CRewriterTest {
protected:
    // Every test starts with the source written into the fixture's folder.
    void SetUp() override {
        CRewriterTest::SetUp();
        WriteFileBytes(m_dir / "small_hat01.mdl", kSource);
    }

    // The names in folder, hidden ones included.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Expects OpenOutput to refuse the output, with no message box and no output record.
    void ExpectRefused(const std::string& destDir, const CTransformGroup& group, const std::string& source,
                       const CProtectedFiles& runFiles = {}) {
        const CMessageRecorder messages;
        CModelRewriter rewriter(source, destDir, runFiles);
        try {
            rewriter.OpenOutput(group);
            ADD_FAILURE() << "opened " << rewriter.GetOutputPath();
        } catch (const CTextException& e) {
            EXPECT_EQ(e.GetText(), "Cannot open output file.");
        }
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(ReadFileBytes(theLog.GetFilePath()).find("Opening new output file"), std::string::npos);
    }

    std::string Source() const { return m_dir / "small_hat01.mdl"; }
};

// The source, the open run log (known by its handle) and the loaded transformation file (known by
// its path) must never become an output. This holds whatever path leads to them.
TEST_F(ModelRewriterOutput, NeverWritesOverTheSourceTheLogOrTheTransformationFile) {
    WriteFileBytes(m_dir / "Tarvolin.ini", "[Global]\r\n");
    CProtectedFiles runFiles;
    runFiles.AddOpenFile(theLog.GetHandle());
    runFiles.AddPath(m_dir / "Tarvolin.ini");
    // A hard link shares no path with the source. Its refusal shows that the check looks past
    // names to the file itself.
    ASSERT_EQ(::link(Source().c_str(), (m_dir / "out/hard.mdl").c_str()), 0);
    fs::create_symlink(Source(), m_dir / "out/soft.mdl");
    fs::create_symlink(m_dir / "run.log", m_dir / "out/log.mdl");
    fs::create_symlink(m_dir / "Tarvolin.ini", m_dir / "out/ini.mdl");
    // The folder link gives a destination whose path differs from the source's folder, yet the
    // output would land on the source.
    fs::create_directory_symlink(m_dir.Path(), m_dir / "here");
    const std::pair<std::string, const char*> cases[] = {
        {m_dir.Path().string(), "*"}, // the source itself
        {m_dir / "here", "*"},        // the source through a linked folder
        {m_dir / "out", "hard"},      // a hard link to the source
        {m_dir / "out", "soft"},      // a symbolic link to the source
        {m_dir / "out", "log"},       // a link to the open run log
        {m_dir / "out", "ini"},       // a link to the loaded transformation file
    };
    for (const auto& [dest, substitute] : cases) {
        SCOPED_TRACE(dest + " " + substitute);
        ExpectRefused(dest, MakeDefaultGroup("*", substitute), Source(), runFiles);
    }
    // The log and the transformation file named directly, as a source next to them would.
    WriteFileBytes(m_dir / "run.mdl", kSource);
    // The first log is closed before the second is opened on the same global log.
    theLog.Close();
    const CFreshRunLog secondLog;
    ASSERT_TRUE(theLog.OpenLog(m_dir / "run.log.mdl"));
    CProtectedFiles logOnly;
    logOnly.AddOpenFile(theLog.GetHandle());
    ExpectRefused(m_dir.Path().string(), MakeDefaultGroup("*", "*.log"), m_dir / "run.mdl", logOnly);
    // Likewise, tarvolin.mdl with "*.ini" yields tarvolin.ini.mdl. That file is protected by path
    // only, as a loaded transformation file is.
    WriteFileBytes(m_dir / "tarvolin.mdl", kSource);
    WriteFileBytes(m_dir / "tarvolin.ini.mdl", "[Global]\r\n");
    CProtectedFiles iniOnly;
    iniOnly.AddPath(m_dir / "tarvolin.ini.mdl");
    ExpectRefused(m_dir.Path().string(), MakeDefaultGroup("*", "*.ini"), m_dir / "tarvolin.mdl", iniOnly);

    EXPECT_EQ(ReadFileBytes(Source()), kSource);
    EXPECT_EQ(ReadFileBytes(m_dir / "Tarvolin.ini"), "[Global]\r\n");
    // The out folder still holds only the four links made above, with no output and no temporary
    // file.
    EXPECT_EQ(Names(m_dir / "out"), (std::set<std::string>{"hard.mdl", "ini.mdl", "log.mdl", "soft.mdl"}));
}

TEST_F(ModelRewriterOutput, RefusesOutputsThatCannotBeWritten) {
    fs::create_directory(m_dir / "out/folder.mdl");
    WriteFileBytes(m_dir / "plain", "");
    // Each case is a destination the rewriter cannot write. The last one is a 304-byte name (300
    // n's plus ".mdl"), longer than a single file-name component may be on common Linux file
    // systems.
    const std::pair<std::string, std::string> cases[] = {
        {m_dir / "out", "folder"},              // an existing folder
        {m_dir / "missing", "*"},               // no such destination
        {m_dir / "plain", "*"},                 // a file used as a folder
        {m_dir / "out", std::string(300, 'n')}, // a name too long to examine
    };
    for (const auto& [dest, substitute] : cases) {
        SCOPED_TRACE(dest + " " + substitute);
        ExpectRefused(dest, MakeDefaultGroup("*", substitute), Source());
    }
    EXPECT_EQ(Names(m_dir / "out"), std::set<std::string>{"folder.mdl"});
}

TEST_F(ModelRewriterOutput, RefusesAFileTheUserMayNotWrite) {
    // The superuser bypasses the permission bits, so the refusals below could not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any file";
    }
    WriteFileBytes(m_dir / "out/small_hat01.mdl", "read only\r\n");
    // First an existing output that is only readable is refused. Then the folder loses write
    // permission, so even a new name cannot be created there.
    fs::permissions(m_dir / "out/small_hat01.mdl", fs::perms::owner_read);
    ExpectRefused(m_dir / "out", MakeDefaultGroup("*"), Source());
    fs::permissions(m_dir / "out", fs::perms::owner_read | fs::perms::owner_exec);
    ExpectRefused(m_dir / "out", MakeDefaultGroup("*", "new"), Source());
    // Neither refusal touched the read-only output.
    EXPECT_EQ(ReadFileBytes(m_dir / "out/small_hat01.mdl"), "read only\r\n");
}

TEST_F(ModelRewriterOutput, ReplacesASymbolicLinkItselfAndKeepsPermissionBits) {
    WriteFileBytes(m_dir / "elsewhere.mdl", "target\r\n");
    fs::create_symlink(m_dir / "elsewhere.mdl", m_dir / "out/link.mdl");
    fs::create_symlink(m_dir / "nowhere.mdl", m_dir / "out/dangling.mdl");
    WriteFileBytes(m_dir / "out/kept.mdl", "older\r\n");
    ASSERT_EQ(::chmod((m_dir / "out/kept.mdl").c_str(), 0640), 0);
    // A umask of 022 gives newly created files 0666 & ~022 = 0644. The previous mask is restored
    // once the four rewrites are done.
    const mode_t mask = ::umask(022);
    // Each output name is the substitute: a link to a real file, a dangling link, an existing file
    // with mode 0640, and a new name.
    for (const char* substitute : {"link", "dangling", "kept", "new"}) {
        CModelRewriter rewriter(Source(), m_dir / "out", CProtectedFiles());
        ASSERT_TRUE(RewriteWith(rewriter, MakeDefaultGroup("*", substitute))) << substitute;
    }
    ::umask(mask);
    for (const char* name : {"link.mdl", "dangling.mdl", "kept.mdl", "new.mdl"}) {
        SCOPED_TRACE(name);
        const fs::path path = m_dir.Path() / "out" / name;
        EXPECT_FALSE(fs::is_symlink(path));
        const std::string stem = fs::path(name).stem().string();
        // The node line carries the output's stem, for example "node link" for link.mdl, since the
        // model name is replaced by the output name.
        EXPECT_EQ(ReadFileBytes(path), "node " + stem + "\r\nverts 1\r\n1 2 3\r\nendnode\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Only the file that existed as a regular file keeps its bits. The links' places get the
        // 0644 of a new file, not any bits of their targets.
        EXPECT_EQ(st.st_mode & 0777, std::string_view(name) == "kept.mdl" ? 0640u : 0644u);
    }
    // Replacing the link left its target untouched, and the dangling link's target was never
    // created.
    EXPECT_EQ(ReadFileBytes(m_dir / "elsewhere.mdl"), "target\r\n");
    EXPECT_FALSE(fs::exists(m_dir / "nowhere.mdl"));
    EXPECT_EQ(Names(m_dir / "out"),
              (std::set<std::string>{"dangling.mdl", "kept.mdl", "link.mdl", "new.mdl"}));
}

TEST_F(ModelRewriterOutput, ANameThatDiffersOnlyInCaseIsANewSibling) {
    fs::rename(Source(), m_dir / "Small_Hat01.mdl");
    // The output lands in the source's own folder. Its lower-cased name differs from the source
    // only in case, which is a separate file on a case-sensitive file system, so the source stays
    // as it was.
    CModelRewriter rewriter(m_dir / "Small_Hat01.mdl", m_dir.Path().string(), CProtectedFiles());
    ASSERT_TRUE(RewriteWith(rewriter, MakeDefaultGroup("*")));
    EXPECT_EQ(ReadFileBytes(m_dir / "Small_Hat01.mdl"), kSource);
    EXPECT_EQ(ReadFileBytes(m_dir / "small_hat01.mdl"), kOutput);
}

TEST_F(ModelRewriterOutput, AFailedWriteLeavesTheOlderOutputAndNoTemporaryFile) {
    WriteFileBytes(m_dir / "out/small_hat01.mdl", "older\r\n");
    // The "*" case overwrites an existing output and "fresh" creates a new one. Both must leave no
    // trace when the write fails.
    for (const char* substitute : {"*", "fresh"}) {
        SCOPED_TRACE(substitute);
        CModelRewriter rewriter(Source(), m_dir / "out", CProtectedFiles());
        ASSERT_TRUE(rewriter.OpenOutput(MakeDefaultGroup("*", substitute)));
        // Only the output's disk is full; the log goes on.
        CFakeFileSystem disk;
        // Every descriptor except the log's is full from its first byte, so only the output's
        // writes fail. The fake is in place only for the ProcessFile call, after OpenOutput has
        // succeeded.
        disk.FillDiskAfter(0, [logFd = theLog.GetHandle()](int fd) { return fd != logFd; });
        const CScopedFileSystem useDisk(disk);
        EXPECT_THROW(rewriter.ProcessFile(MakeDefaultGroup("*", substitute)), CFileException);
    }
    // The older output survives the failed write and no temporary file is left. Names lists hidden
    // files too.
    EXPECT_EQ(ReadFileBytes(m_dir / "out/small_hat01.mdl"), "older\r\n");
    EXPECT_EQ(Names(m_dir / "out"), std::set<std::string>{"small_hat01.mdl"});
}

TEST_F(ModelRewriterOutput, AFailedRenameIsAWriteError) {
    CModelRewriter rewriter(Source(), m_dir / "out", CProtectedFiles());
    ASSERT_TRUE(rewriter.OpenOutput(MakeDefaultGroup("*")));
    // Something else takes the name while the pass runs.
    fs::create_directory(m_dir / "out/small_hat01.mdl");
    WriteFileBytes(m_dir / "out/small_hat01.mdl/inside", "");
    EXPECT_THROW(rewriter.ProcessFile(MakeDefaultGroup("*")), CFileException);
    EXPECT_TRUE(fs::is_directory(m_dir / "out/small_hat01.mdl"));
    // The folder survives, and nothing else is left in out, the pass's own written data included.
    EXPECT_EQ(Names(m_dir / "out"), std::set<std::string>{"small_hat01.mdl"});
}

TEST_F(ModelRewriterOutput, TheLastOfSeveralGroupsWithOneOutputPathRemains) {
    // The scale is set under a CQuietLog, as the fixtures here set every group value.
    CTransformGroup scaled = MakeDefaultGroup("*");
    {
        const CQuietLog quiet;
        scaled.SetScale(2, 2, 2);
    }
    CModelRewriter rewriter(Source(), m_dir / "out", CProtectedFiles());
    // Two passes of one rewriter write the same path. The doubled output is replaced by the
    // identity output of the second pass.
    ASSERT_TRUE(RewriteWith(rewriter, scaled));
    ASSERT_TRUE(RewriteWith(rewriter, MakeDefaultGroup("*")));
    EXPECT_EQ(ReadFileBytes(m_dir / "out/small_hat01.mdl"), kOutput);
    EXPECT_EQ(Names(m_dir / "out"), std::set<std::string>{"small_hat01.mdl"});
}

TEST_F(ModelRewriterOutput, RefusesABinarySourceOnlyWhenAGroupSelectsIt) {
    // 5000 bytes of 'a' with a NUL at index 4095, the last of the first 4,096 bytes, which makes
    // the source count as not an ASCII model.
    std::string binary(5000, 'a');
    binary[4095] = '\0';
    WriteFileBytes(m_dir / "small_hat01.mdl", binary);
    const CMessageRecorder messages;
    CModelRewriter rewriter(Source(), m_dir / "out", CProtectedFiles());
    // A group that does not select the source returns false without examining the content, so no
    // message box appears.
    EXPECT_FALSE(rewriter.OpenOutput(MakeDefaultGroup("big_*")));
    EXPECT_TRUE(messages.Texts().empty());
    // A selecting group triggers the content check. It shows the box naming the lower-cased base
    // name and throws, leaving out empty and the log with only the input line.
    EXPECT_THROW(rewriter.OpenOutput(MakeDefaultGroup("*")), CTextException);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Invalid model file (small_hat01) - not an ASCII model file."});
    EXPECT_TRUE(fs::is_empty(m_dir / "out"));
    EXPECT_EQ(ReadFileBytes(m_dir / "run.log"), "Opening new input file for small_hat01\r\n");

    // A NUL after the first 4,096 bytes is just another byte of a line.
    binary[4095] = 'a';
    binary[4096] = '\0';
    WriteFileBytes(m_dir / "late.mdl", binary);
    CModelRewriter late(m_dir / "late.mdl", m_dir / "out", CProtectedFiles());
    EXPECT_TRUE(RewriteWith(late, MakeDefaultGroup("*")));
    // The whole 5000 bytes, the NUL included, are one line and are written through with a CR LF
    // added.
    EXPECT_EQ(ReadFileBytes(m_dir / "out/late.mdl"), binary + "\r\n");
}

} // namespace
