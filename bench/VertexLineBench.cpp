// The vertex-line path in pieces (number formatting) and whole (a pass over a vertex block), and the
// substitution of ordinary lines, measured with Google Benchmark.
#include "BenchGroups.h"
#include "NoSyncFileSystem.h"
#include "model/ModelRewriter.h"
#include "model/SubstituteModelName.h"
#include "platform/FormatFixed7.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A power of two of them, so that a benchmark steps through them with a mask rather than a division.
std::vector<double> Coordinates() {
    // A fixed seed gives the same 4096 values between -99 and 99 on every run, so the three
    // formatters are timed over identical input.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinate(-99.0, 99.0);
    std::vector<double> values(4096);
    for (double& value : values) {
        value = coordinate(random);
    }
    return values;
}

void BM_FormatFixed7(benchmark::State& state) {
    const auto values = Coordinates();
    char buffer[kFixed7BufferSize];
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index: with 4096 values it is 4095, so i of 4097 reads values[1];
        // ClobberMemory keeps the written buffer from being treated as unused.
        benchmark::DoNotOptimize(FormatFixed7(buffer, values[i++ & (values.size() - 1)]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatFixed7);

void BM_ToCharsFixed7(benchmark::State& state) {
    const auto values = Coordinates();
    char buffer[kFixed7BufferSize];
    std::size_t i = 0;
    for (auto _ : state) {
        // The same values and buffer through FormatFixed with seven digits, for comparison with
        // FormatFixed7.
        benchmark::DoNotOptimize(FormatFixed(buffer, values[i++ & (values.size() - 1)], 7));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToCharsFixed7);

void BM_SnprintfFixed7(benchmark::State& state) {
    const auto values = Coordinates();
    char buffer[kFixed7BufferSize];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::snprintf(buffer, sizeof buffer, "%.7f", values[i++ & (values.size() - 1)]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfFixed7);

void BM_SubstituteModelName(benchmark::State& state) {
    const std::string line =
        "    node trimesh Model0001_mesh17 parent model0001 with 12 34 56  1  12 34 56  0";
    std::string result;
    for (auto _ : state) {
        // One result string serves every iteration.
        benchmark::DoNotOptimize(SubstituteModelNameInto(result, line, "model0001", "model0001_a"));
    }
    // Throughput is reported in bytes of the input line, one line per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_SubstituteModelName);

// A scratch folder with one model of a single large vertex block, removed at the end.
class CVertexBlockFile {
public:
    explicit CVertexBlockFile(int lines) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvolin-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX of the writable pattern in place, so pattern then
        // names the new folder; without a folder there is nothing to benchmark, hence the abort.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_folder = pattern;
        std::ofstream out(m_folder / "block.mdl", std::ios::binary);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> coordinate(-99.0, 99.0);
        // Binary mode keeps each \r\n as written; the block is a count line, then that many lines
        // of three coordinates with five, four and six decimals from a fixed seed.
        out << "verts " << lines << "\r\n";
        char text[128];
        for (int i = 0; i < lines; ++i) {
            const int n = std::snprintf(text, sizeof text, "    %.5f %.4f %.6f\r\n", coordinate(random),
                                        coordinate(random), coordinate(random) / 10);
            out.write(text, n);
        }
        out.close();
        // The size is taken after close, so every written byte is counted.
        m_nBytes = static_cast<std::int64_t>(std::filesystem::file_size(m_folder / "block.mdl"));
    }
    // remove_all takes the model and whatever outputs the benchmark wrote into the folder.
    ~CVertexBlockFile() { std::filesystem::remove_all(m_folder); }
    CVertexBlockFile(const CVertexBlockFile&) = delete;
    CVertexBlockFile& operator=(const CVertexBlockFile&) = delete;

    std::string Source() const { return (m_folder / "block.mdl").string(); }
    std::string Folder() const { return m_folder.string(); }
    std::int64_t Bytes() const { return m_nBytes; }

private:
    std::filesystem::path m_folder;
    std::int64_t m_nBytes = 0;
};

void BM_VertexBlockPass(benchmark::State& state) {
    // Every pass after the first replaces the output of the one before; the disk is not measured here.
    CNoSyncFileSystem noSync;
    const CScopedFileSystem withoutSync(noSync);
    // state.range(0) is the line count, 200000 as registered below.
    const CVertexBlockFile file(static_cast<int>(state.range(0)));
    const CTransformGroup group = MakeBenchGroup("*_out");
    CModelRewriter rewriter(file.Source(), file.Folder(), CProtectedFiles());
    for (auto _ : state) {
        // Each iteration opens an output for the group before its pass over the block.
        rewriter.OpenOutput(group);
        rewriter.ProcessFile(group);
    }
    state.SetBytesProcessed(state.iterations() * file.Bytes());
    // Items are vertex lines, so the report also gives lines per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VertexBlockPass)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
