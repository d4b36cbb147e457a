// One job, run every way the batch run can take it, must leave the same bytes everywhere: each group
// reading the source anew against one read for all groups, files in turn against files at the same
// time. The jobs are the golden cases and generated ones made to hit what could tell the ways apart:
// outputs that collide or are later sources, sources given twice or cut short, outputs that cannot be
// opened, texture blocks before any bitmap line under a group that names a bitmap, more groups than
// one read takes, every log level.
#include "BatchJobs.h"
#include "BatchSnapshot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

const CRunWay kReference{1, 1};
const CRunWay kOtherWays[] = {{8, 1}, {8, 4}, {1, 4}, {3, 2}};

void ExpectEveryWayAlike(const CBatchJob& job, const std::string& what) {
    const CBatchSnapshot reference = RunJob(job, kReference);
    for (const CRunWay& way : kOtherWays) {
        const std::string difference = FirstDifference(reference, RunJob(job, way));
        EXPECT_EQ(difference, "") << what << ", " << way.Name();
    }
}

class GoldenCaseEveryWay : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCaseEveryWay, LeavesTheSameBytes) {
    ExpectEveryWayAlike(GoldenCaseJob(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCaseEveryWay, ::testing::ValuesIn(GoldenCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(GeneratedJobEveryWay, LeavesTheSameBytes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        ExpectEveryWayAlike(GeneratedJob(seed, EGeneratedSources::Entangled), "seed " + std::to_string(seed));
    }
}

// Large enough that outputs are written while the source is still being read, and that the per-line
// records of a file not yet passed on exceed what a worker may hold.
TEST(LargeJobEveryWay, LeavesTheSameBytes) {
    std::string model = "node big\r\n  bitmap tex2\r\n  verts 20000\r\n";
    for (int i = 0; i < 20000; ++i) {
        model += "    " + std::to_string(i) + ".25 -1.5 " + std::to_string(i % 7) + "\r\n";
    }
    model += "  tverts 20000\r\n";
    for (int i = 0; i < 20000; ++i) {
        model += "    0." + std::to_string(i) + " 0.5 0\r\n";
    }
    model += "endnode\r\n";
    for (const int level : {1, 2}) {
        CBatchJob job;
        job.m_files["Tarvolin.ini"] =
            "[Global]\r\nDestDir=out\r\nnTransforms=3\r\nLogFileName=run.log\r\nLogLevel=" +
            std::to_string(level) +
            "\r\n[s0]\r\nmatch=*\r\nsubstitute=*_a\r\nscale=( 2 , 2 , 2 )\r\n"
            "[s1]\r\nmatch=*\r\nsubstitute=*_b\r\ntscale=( 2 , 2 )\r\ntbitmap=tex1\r\n"
            "[s2]\r\nmatch=*\r\nsubstitute=*_c\r\nrotate=( 0 , 0 , 90 )\r\n";
        job.m_files["out/"] = "";
        for (const char* name : {"in/one.mdl", "in/two.mdl", "in/three.mdl"}) {
            job.m_files[name] = model;
            job.m_sources.push_back(name);
        }
        ExpectEveryWayAlike(job, "log level " + std::to_string(level));
    }
}

} // namespace
