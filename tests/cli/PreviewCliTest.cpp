// tarvolin-batch --preview DIR as a process: it writes its pictures and index.html into DIR and nothing
// else (no output, no run log), says what the run would say about sources it would fail, refuses what
// it cannot do with status 2, and its report page opens in a real browser.
#include "ChildProcess.h"
#include "support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>

namespace {

namespace fs = std::filesystem;

// One trimesh with three vertices at z 0, 1 and 1; against s0's minimum z of 0.5, only the first
// falls outside, which gives the "2 moved, 1 outside the box" that the first test expects.
const std::string kHat = "node trimesh small_hat01\r\n  position 0.1 0.0 1.2\r\n  verts 3\r\n    0 0 0\r\n"
                         "    1 0 1\r\n    0 1 1\r\n  faces 1\r\n    0 1 2 1 0 1 2 1\r\nendnode\r\n";

class PreviewCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.Path() / "in");
        fs::create_directories(m_dir.Path() / "out");
        // Absolute paths for DestDir and LogFileName let the tests check that neither out nor
        // run.log is touched; s0 renames small_* to large* and s1 adds _b to every name, so one
        // source gives one picture per group.
        WriteFileBytes(m_dir / "t.ini", Crlf("[Global]\nDestDir=" + m_dir / "out" +
                                             "\nnTransforms=2\nLogFileName=" + m_dir / "run.log" +
                                             "\n[s0]\nmatch=small_*\nsubstitute=large*\nscale=(2,2,2)\n"
                                             "minimum=(-999,-999,0.5)\n[s1]\nmatch=*\nsubstitute=*_b\n"
                                             "tscale=(2,2)\n"));
    }

    // Writes into in and returns the absolute path, which the tests pass as SOURCE and look for in
    // index.html.
    std::string Source(const std::string& name, const std::string& bytes = kHat) {
        const std::string path = m_dir / ("in/" + name);
        WriteFileBytes(path, bytes);
        return path;
    }

    // The working directory is the fixture's root, so the relative preview folder pv lands beside
    // in and out.
    CChildResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), TARVOLIN_BATCH_PATH);
        return RunChild(args, m_dir.Path().string());
    }

    CTempDir m_dir;
};

TEST_F(PreviewCliTest, WritesPicturesAndTheIndexIntoItsFolderAndNothingElse) {
    const std::string hat = Source("small_hat01.mdl");
    const CChildResult result = Run({"-t", m_dir / "t.ini", "--preview", "pv", hat});
    EXPECT_EQ(result.m_nExitStatus, 0);
    // Standard output is the index path built from the folder as given, not an absolute path.
    EXPECT_EQ(result.m_strStdout, "pv/index.html\n");
    EXPECT_EQ(result.m_strStderr, "");
    // Only pv is new in the root: there is no run log and nothing in out.
    EXPECT_EQ(FileNamesIn(m_dir.Path()), (std::vector<std::string>{"in", "out", "pv", "t.ini"}));
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "out"));
    // Each picture is named by a four-digit number, its group and its output name: 0001 for s0 and
    // 0002 for s1 here.
    EXPECT_EQ(
        FileNamesIn(m_dir.Path() / "pv"),
        (std::vector<std::string>{"0001-s0-large_hat01.svg", "0002-s1-small_hat01_b.svg", "index.html"}));
    const std::string index = ReadFileBytes(m_dir.Path() / "pv/index.html");
    EXPECT_NE(index.find(hat + " \xE2\x86\x92 " + m_dir / "out/large_hat01.mdl" + " (s0)"),
              std::string::npos);
    EXPECT_NE(index.find("Vertex lines: 2 moved, 1 outside the box, 0 copied unparsed."), std::string::npos);

    // The same again gives the same bytes.
    const std::string picture = ReadFileBytes(m_dir.Path() / "pv/0001-s0-large_hat01.svg");
    // A second run over the existing pv folder must reproduce both files byte for byte.
    ASSERT_EQ(Run({"-t", m_dir / "t.ini", "--preview", "pv", hat}).m_nExitStatus, 0);
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "pv/0001-s0-large_hat01.svg"), picture);
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "pv/index.html"), index);
}

TEST_F(PreviewCliTest, SourcesTheRunWouldFailGetTheRunsMessagesAndStatusOne) {
    const std::string missing = m_dir / "in/small_missing.mdl";
    // The explicit length 8 keeps the NUL byte inside the string; a plain literal would stop at
    // it.
    const std::string binary = Source("small_binary.mdl", std::string("node\0x\r\n", 8));
    // Declares five vertices but holds one, so the model ends early.
    const std::string truncated = Source("small_cut.mdl", "node small_cut\r\n  verts 5\r\n    1 1 1\r\n");
    const CChildResult result = Run({"-t", m_dir / "t.ini", "--preview", "pv", missing, binary, truncated});
    // Status 1 marks sources the run would fail, while the preview is still written, as the index
    // line on standard output shows.
    EXPECT_EQ(result.m_nExitStatus, 1);
    EXPECT_EQ(result.m_strStdout, "pv/index.html\n");
    // The missing file gets only the general line; each invalid one gets its own reason, followed
    // by that line.
    EXPECT_EQ(result.m_strStderr,
              "tarvolin-batch: Error processing files.\n"
              "tarvolin-batch: Invalid model file (small_binary) - not an ASCII model file.\n"
              "tarvolin-batch: Error processing files.\n"
              "tarvolin-batch: Invalid model file (small_cut) - unexpected end of file found!\n"
              "tarvolin-batch: Error processing files.\n");
    // The truncated source is drawn up to where the run stops it; the later group is never reached.
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "pv"),
              (std::vector<std::string>{"0003-s0-large_cut.svg", "index.html"}));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "run.log"));
}

TEST_F(PreviewCliTest, WhatItCannotDoEndsWithStatusTwo) {
    const std::string hat = Source("small_hat01.mdl");
    WriteFileBytes(m_dir / "taken", "a file where the folder should go");
    struct Case {
        std::vector<std::string> args;
        std::string stderrText;
    };
    // One case for each refusal: a missing --preview argument, a mode it cannot combine with, no
    // sources, a source folder with no models and a file where the folder should go.
    const Case cases[] = {
        {{"-t", m_dir / "t.ini", hat, "--preview"},
         "tarvolin-batch: option --preview needs an argument (see --help)\n"},
        {{"-t", m_dir / "t.ini", "-n", "--preview", "pv", hat},
         "tarvolin-batch: --preview cannot be combined with --check, --list or --dry-run (see --help)\n"},
        {{"-t", m_dir / "t.ini", "--preview", "pv"}, "tarvolin-batch: no SOURCE given (see --help)\n"},
        {{"-t", m_dir / "t.ini", "--preview", "pv", m_dir / "out"},
         "tarvolin-batch: No files selected to process.\n"},
        {{"-t", m_dir / "t.ini", "--preview", "taken", hat},
         "tarvolin-batch: cannot write the preview: taken\n"},
    };
    for (const Case& c : cases) {
        const CChildResult result = Run(c.args);
        EXPECT_EQ(result.m_nExitStatus, 2) << c.stderrText;
        EXPECT_EQ(result.m_strStderr, c.stderrText);
        EXPECT_EQ(result.m_strStdout, "");
    }
    // None of the refused runs creates the preview folder or a run log.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "pv"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "run.log"));
}

// The preview of the bundled examples, opened by headless Chromium and taken as a screenshot: the page
// must render, at the window's size and not blank.
TEST_F(PreviewCliTest, TheReportPageRendersInABrowser) {
    const std::string examples = TARVOLIN_EXAMPLES_DIR;
    ASSERT_EQ(Run({"-t", examples + "/Tarvolin.ini", "--preview", "pv", examples + "/models"}).m_nExitStatus,
              0);
    // The browser's path is fixed, and the test fails rather than skips when it is absent.
    const std::string chromium = "/usr/bin/chromium";
    ASSERT_TRUE(fs::exists(chromium)) << "Chromium is missing: bash scripts/setup.sh installs it";
    const std::string png = m_dir / "page.png";
    const auto started = std::chrono::steady_clock::now();
    // --user-data-dir points the browser's profile at a folder inside the fixture.
    const CChildResult browser =
        RunChild({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-quic", "--user-data-dir=" + m_dir / "profile", "--window-size=1280,1000",
                  "--screenshot=" + png, "file://" + m_dir / "pv/index.html"},
                 m_dir.Path().string(), [&](int pid) {
                     // After two minutes the browser is killed, which gives status 137 and fails
                     // the assertion below with its stderr.
                     if (std::chrono::steady_clock::now() - started > std::chrono::minutes(2)) {
                         ::kill(pid, SIGKILL);
                     }
                 });
    ASSERT_EQ(browser.m_nExitStatus, 0) << browser.m_strStderr;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, png.c_str()), 0) << image.message;
    // Asking for 8-bit RGB makes every pixel three bytes, which the scan below relies on.
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE sizes the buffer for that format; the row stride of 0 in the next call lets
    // libpng use the default, packed row width.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 1000u);
    std::size_t marked = 0;
    // A pixel counts as marked when any channel is below 200, that is, when it is not near white.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        marked += pixels[i] < 200 || pixels[i + 1] < 200 || pixels[i + 2] < 200 ? 1 : 0;
    }
    // At 1280 by 1000 pixels, the page needs more than 25,600 marked pixels, one in fifty.
    EXPECT_GT(marked, pixels.size() / 3 / 50) << "the page looks blank";
}

} // namespace
