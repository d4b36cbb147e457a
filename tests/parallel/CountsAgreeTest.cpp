// The counts the rewriting pass gives each output it writes are the preview's for that source and
// group: the pass (one read for all groups, work shared between groups that move lines alike) and the
// preview (a read per group) decide every line by the same rules. Over the golden cases and generated
// jobs whose sources the run never writes, so that both read the same bytes.
#include "BatchJobs.h"
#include "BatchSnapshot.h"
#include "preview/PreviewRun.h"
#include "support/CurrentFolder.h"
#include "support/HandCounts.h"
#include "support/MessageRecorder.h"
#include "support/PreviewTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// "SOURCE sG" and the counts of each output the run wrote, in run order.
std::vector<std::string> RunCounts(const CBatchJob& job) {
    std::vector<std::string> rows;
    for (const COutputRecord& record : RunJob(job, {8, 1}).m_records) {
        if (record.m_status == COutputRecord::EStatus::Written) {
            rows.push_back(CountsRow(record.m_strSource, record.m_nGroup, record.m_counts));
        }
    }
    return rows;
}

// The same for each pair the preview draws whole (the run would write its output).
std::vector<std::string> PreviewCounts(const CBatchJob& job) {
    const CTempDir scratch;
    MaterializeJob(job, scratch.Path());
    const CCurrentFolder inScratch(scratch.Path());
    const CMessageRecorder messages;
    const CLoadedTransforms transforms(scratch.Path() / "Tarvolin.ini");
    CPreviewRun preview((scratch.Path() / "preview").string(), transforms.m_strDestDir);
    for (const std::string& source : job.m_sources) {
        preview.AddSource(source, TransformTable());
    }
    std::vector<std::string> rows;
    for (const CPreviewEntry& entry : preview.Entries()) {
        if (!entry.m_strPicture.empty() && entry.m_strFailure.empty()) {
            rows.push_back(CountsRow(entry.m_strSource, entry.m_nGroup, entry.m_counts));
        }
    }
    return rows;
}

class GoldenCaseCounts : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCaseCounts, AreThePreviews) {
    const CBatchJob job = GoldenCaseJob(GetParam());
    EXPECT_EQ(RunCounts(job), PreviewCounts(job));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCaseCounts, ::testing::ValuesIn(GoldenCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(GeneratedJobCounts, AreThePreviews) {
    std::size_t outputs = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const CBatchJob job = GeneratedJob(seed, EGeneratedSources::Untouched);
        const std::vector<std::string> run = RunCounts(job);
        EXPECT_EQ(run, PreviewCounts(job)) << "seed " << seed;
        outputs += run.size();
    }
    // Enough outputs that every kind of line and outcome is met many times.
    EXPECT_GT(outputs, 500u);
}

} // namespace
