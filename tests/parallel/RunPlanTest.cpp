// Which source files the plan keeps in run order: those that share a file, by name or through links,
// and those that read what the run writes as it goes.
#include "batch/RunPlan.h"

#include "support/ModelTestSupport.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Waits = std::vector<std::size_t>;

// in/ holds a.mdl, b.mdl and c.mdl, plus a_x.mdl. That last one is what group "a" with substitute
// "*_x" writes from a.mdl when the destination is in/.
class RunPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.Path() / "in");
        fs::create_directories(m_dir.Path() / "out");
        for (const char* name : {"a.mdl", "b.mdl", "c.mdl", "a_x.mdl"}) {
            WriteFileBytes(m_dir.Path() / "in" / name, "node\r\n");
        }
    }

    // The waits of every file for these sources (in/NAME unless a path is given) and groups.
    std::vector<Waits> WaitsOf(const std::vector<std::string>& names,
                               const std::vector<CTransformGroup>& groups, const std::string& dest = "out",
                               const std::vector<FileIdentity>& runWrites = {}) {
        // A bare name is taken from in/, and anything containing '/' is used as given. This lets
        // cases pass paths through "..", other letter case, or links.
        std::vector<std::string> sources;
        for (const std::string& name : names) {
            sources.push_back(name.find('/') == std::string::npos ? m_dir / ("in/" + name) : name);
        }
        // One plan is built for all sources together. WaitsFor(i) gives the indexes of the files
        // that source i must wait for.
        const CRunPlan plan(sources, m_dir / dest, groups, runWrites);
        std::vector<Waits> waits;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto span = plan.WaitsFor(i);
            waits.emplace_back(span.begin(), span.end());
            // m_runsAlone is only appended to, so a test that calls WaitsOf more than once clears
            // it between calls.
            m_runsAlone.push_back(plan.RunsAlone(i));
        }
        return waits;
    }

    CTempDir m_dir;
    std::vector<bool> m_runsAlone;
};

// The outputs are out/a_y.mdl, out/b_y.mdl and out/c_y.mdl, none of which is a source or another
// output, so no file waits.
TEST_F(RunPlanTest, FilesThatShareNoFileWaitForNone) {
    EXPECT_EQ(WaitsOf({"a.mdl", "b.mdl", "c.mdl"}, {MakeDefaultGroup("*", "*_y")}),
              (std::vector<Waits>{{}, {}, {}}));
    EXPECT_EQ(m_runsAlone, (std::vector<bool>{false, false, false}));
}

// Each case lists, per source, the files it waits for. In "two sources naming one output", a, b
// and c all write out/same.mdl, so b waits for 0 and c waits only for 1, the nearest earlier file
// sharing it. In "an output that is an earlier source", a.mdl writes in/a_x.mdl, which source 0
// reads, so a.mdl waits for 0. In the last case, A_X.MDL reached through in/../in differs from
// a.mdl's output only in letter case and path, and still waits for 0.
TEST_F(RunPlanTest, FilesThatShareAFileKeepTheirOrder) {
    const struct {
        const char* what;
        std::vector<std::string> sources;
        std::vector<CTransformGroup> groups;
        std::string dest;
        std::vector<Waits> waits;
    } cases[] = {
        {"an output that is a later source",
         {"a.mdl", "b.mdl", "a_x.mdl"},
         {MakeDefaultGroup("a", "*_x")},
         "in",
         {{}, {}, {0}}},
        {"an output that is an earlier source",
         {"a_x.mdl", "a.mdl"},
         {MakeDefaultGroup("a", "*_x")},
         "in",
         {{}, {0}}},
        {"two outputs of one path",
         {"a.mdl", "b.mdl", "c.mdl"},
         {MakeDefaultGroup("a", "x"), MakeDefaultGroup("c", "x")},
         "out",
         {{}, {}, {0}}},
        {"two sources naming one output",
         {"a.mdl", "b.mdl", "c.mdl"},
         {MakeDefaultGroup("*", "same")},
         "out",
         {{}, {0}, {1}}},
        {"a source given twice", {"a.mdl", "b.mdl", "a.mdl"}, {}, "out", {{}, {}, {0}}},
        {"one output name in another case",
         {"a.mdl", m_dir / "in/../in/A_X.MDL"},
         {MakeDefaultGroup("a", "*_x")},
         "in",
         {{}, {0}}},
    };
    // Cleared per case because WaitsOf appends to m_runsAlone.
    for (const auto& c : cases) {
        m_runsAlone.clear();
        EXPECT_EQ(WaitsOf(c.sources, c.groups, c.dest), c.waits) << c.what;
    }
}

// link_to_a.mdl leads to a.mdl, so it waits for 0. also_in/a.mdl reaches a.mdl through a folder
// link and waits for 1, the nearest earlier sharer. link_to_output.mdl leads to out/b_y.mdl, which
// does not exist yet but which b.mdl (index 3) will write, so it waits for 3.
TEST_F(RunPlanTest, LinksCountAsTheFilesTheyLeadTo) {
    // A source read through a link that leads to another source, and a link that leads to an output
    // not made yet.
    fs::create_symlink(m_dir.Path() / "in/a.mdl", m_dir.Path() / "in/link_to_a.mdl");
    // The relative target is resolved against the link's own folder in/, giving out/b_y.mdl.
    fs::create_symlink("../out/b_y.mdl", m_dir.Path() / "in/link_to_output.mdl");
    fs::create_directory_symlink(m_dir.Path() / "in", m_dir.Path() / "also_in");
    EXPECT_EQ(WaitsOf({"a.mdl", "link_to_a.mdl", m_dir / "also_in/a.mdl", "b.mdl", "link_to_output.mdl"},
                      {MakeDefaultGroup("b", "*_y")}),
              (std::vector<Waits>{{}, {0}, {1}, {}, {3}}));
}

// runWrites names files by device and inode. Giving b.mdl's pair marks only that source as running
// alone, even though no group writes it.
TEST_F(RunPlanTest, ASourceTheRunWritesRunsAlone) {
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "in/b.mdl").c_str(), &info), 0);
    WaitsOf({"a.mdl", "b.mdl", "c.mdl"}, {}, "out", {{info.st_dev, info.st_ino}});
    EXPECT_EQ(m_runsAlone, (std::vector<bool>{false, true, false}));
}

} // namespace
