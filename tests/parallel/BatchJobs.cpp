/*
 * Builds the jobs the parallel tests run. GoldenCaseJob copies a case folder's ini and its in/
 * files, and adds a DestDir=out line. GeneratedJob hands a seed to a fresh CJobMaker, whose one
 * mt19937 makes every choice, so one seed always yields the same job. Make writes the ini (global
 * section, then groups), eight models, extra entangled files when asked, and a source list that
 * may hold repeats, a missing file and the run log. A job only describes files; MaterializeJob
 * writes them to disk.
 */
#include "BatchJobs.h"

#include "support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

CBatchJob GoldenCaseJob(const std::string& name) {
    const fs::path caseDir = GoldenCasesDir() / name;
    CBatchJob job;
    std::string ini = ReadFileBytes(caseDir / "Tarvolin.ini");
    // The header found is replaced by itself plus a DestDir line (8 is the length of "[Global]"),
    // so the new key lands first in that section. If the ini has no "[Global]", find returns npos
    // and std::string::replace throws std::out_of_range.
    job.m_files["Tarvolin.ini"] = ini.replace(ini.find("[Global]"), 8, "[Global]\r\nDestDir=out\r\n");
    // An empty out/ folder entry, so the destination exists before the run.
    job.m_files["out/"] = "";
    for (const auto& entry : fs::directory_iterator(caseDir / "in")) {
        const std::string source = "in/" + entry.path().filename().string();
        job.m_files[source] = ReadFileBytes(entry.path());
        job.m_sources.push_back(source);
    }
    // directory_iterator gives no set order; sorting makes the run order the name order on every
    // system.
    std::sort(job.m_sources.begin(), job.m_sources.end());
    return job;
}

namespace {

class CJobMaker {
public:
    CJobMaker(unsigned seed, EGeneratedSources sources)
        : m_random(seed), m_bEntangled(sources == EGeneratedSources::Entangled) {}

    CBatchJob Make() {
        CBatchJob job;
        // In 20% of entangled jobs the destination is in/, the folder the sources come from.
        const bool intoSources = m_bEntangled && Chance(20);
        const std::string dest = intoSources ? "in" : "out";
        job.m_files["out/"] = "";
        // 1 to 12 groups, and nTransforms states that same count.
        const int groups = 1 + Pick(12);
        std::string ini = "[Global]\r\nDestDir=" + dest + "\r\nnTransforms=" + std::to_string(groups) +
                          "\r\nLogFileName=run.log\r\nLogLevel=" + std::to_string(Pick(3)) + "\r\n";
        for (int g = 0; g < groups; ++g) {
            ini += Group(g);
        }
        job.m_files["Tarvolin.ini"] = ini;
        // Some names differ only in case (hat, Hat), and some are other names with _x or x_ added
        // (a_x, x_a).
        const std::vector<std::string> names = {"a", "b", "hat", "Hat", "a_x", "b_x", "big", "x_a"};
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            // 15% of models get an upper-case extension.
            const std::string path = "in/" + name + (Chance(15) ? ".MDL" : ".mdl");
            job.m_files[path] = Model(name);
            paths.push_back(path);
        }
        if (m_bEntangled) {
            // An earlier output of this job's naming, given as a source too.
            job.m_files["out/a_x.mdl"] = Model("a_x");
            paths.push_back("out/a_x.mdl");
        }
        // The path is one of four output names under the destination. It is skipped when the job
        // already has a file there, which is possible only when the destination is in/ (for
        // example in/big.mdl).
        const std::string folder = dest + "/" + Pick({"a_y.mdl", "big.mdl", "b_x.mdl", "x_a.mdl"});
        if (m_bEntangled && Chance(40) && !job.m_files.contains(folder)) {
            // An output that cannot be opened.
            job.m_files[folder + "/"] = "";
        }
        // 3 to 8 sources, drawn with replacement from the paths; each draw has a 5% chance of
        // naming a file that is never made.
        const int sources = 3 + Pick(6);
        for (int i = 0; i < sources; ++i) {
            job.m_sources.push_back(
                Chance(5) ? "in/missing.mdl"
                          : paths[static_cast<std::size_t>(Pick(static_cast<int>(paths.size())))]);
        }
        if (Chance(30)) {
            // 30%: the first source is given again at the end, as a duplicate.
            job.m_sources.push_back(job.m_sources.front());
        }
        if (m_bEntangled && Chance(10)) {
            // The run log, which the run writes while it reads it.
            job.m_sources.insert(job.m_sources.begin() + Pick(static_cast<int>(job.m_sources.size())),
                                 "run.log");
        }
        return job;
    }

private:
    // Gives a value in [0, n), so n must be positive. Every call moves the generator on, so the
    // order of calls fixes what a seed produces; reordering calls changes every generated job.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    std::string Pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + Pick(static_cast<int>(choices.size())));
    }

    // Includes negative zero, numbers with a leading or trailing dot, 1e400 (beyond double range)
    // and a non-number.
    std::string Number() {
        return Pick(
            {"0", "1.5", "-2.25", "0.5", "-0", "3.1415926", ".5", "7.", "12", "-0.125", "1e400", "x"});
    }

    // Builds one [sN] section. Match or substitute may come out empty, and a fifth of sections get
    // no vertex preset and no texture preset.
    std::string Group(int index) {
        std::string section = "[s" + std::to_string(index) + "]\r\n";
        section += "match=" + Pick({"*", "*", "a*", "*x", "h?t", "", "b*", "*a*"}) + "\r\n";
        section += "substitute=" + Pick({"*", "*_x", "*_x", "b*", "?_x", "big", "*_y", "x_*", ""}) + "\r\n";
        // A few presets, so that groups often move vertices alike and share that work.
        switch (Pick(5)) {
        case 0:
            section += "scale=( 2 , 2 , 2 )\r\n";
            break;
        case 1:
            section +=
                "scale=( 1.5 , -1 , 0.25 )\r\nrotate=( 10 , 20 , 30 )\r\ntranslate=( 1 , -2 , 0.5 )\r\n";
            break;
        case 2:
            section += "rotate=( 0 , 0 , 90 )\r\nminimum=( -1 , -1 , -1 )\r\nmaximum=( 2 , 2 , 2 )\r\n";
            break;
        case 3:
            section += "translate=( 0.00001 , 0 , 0 )\r\n";
            break;
        default:
            break;
        }
        switch (Pick(5)) {
        case 0:
            section += "tscale=( 2 , 0.5 )\r\ntbitmap=" + Pick({"tex1", "TEX2", "a"}) + "\r\n";
            break;
        case 1:
            section += "trotate=( 0 , 0 , 45 )\r\nttranslate=( 0.25 , 0 )\r\ntmaximum=( 0.5 , 1 )\r\n";
            break;
        case 2:
            section += "ttranslate=( 0.25 , 0 )\r\ntbitmap=tex1\r\n";
            break;
        default:
            break;
        }
        if (Chance(20)) {
            section += "position=( 5 , 6 , 7 )\r\n";
        }
        // 5%: a second scale key with no commas, after any scale the preset gave.
        if (Chance(5)) {
            section += "scale=( 2 2 2 )\r\n";
        }
        return section;
    }

    // Writes a keyword with count lines of three fields; in texture blocks the third field is 0 or
    // 1.
    std::string Block(const char* keyword, int count, bool texture) {
        std::string block = "  " + std::string(keyword) + " " + std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i) {
            block += "    " + Number() + " " + Number() +
                     (texture ? Pick({" 0", " 0", " 1"}) : " " + Number()) + "\n";
        }
        return block;
    }

    std::string Model(const std::string& name) {
        std::string text = "# made for " + name + "\n";
        if (Chance(30)) {
            text += "filedependancy " + name + ".max\n";
        }
        text += "newmodel " + name + "\n";
        for (int node = 1 + Pick(3); node > 0; --node) {
            text += "node trimesh " + name + "_part" + std::to_string(node) + "\n";
            if (Chance(30)) {
                text += Block(Chance(20) ? "TVERTS" : "tverts", 1 + Pick(3), true);
            }
            if (Chance(70)) {
                text += std::string(Chance(20) ? "  Bitmap " : "  bitmap ") +
                        Pick({"tex1", "Tex1", "TEX2", "a", "Hat"}) + "\n";
            }
            if (Chance(60)) {
                text += "  position " + Number() + " " + Number() + (Chance(90) ? " " + Number() : "") + "\n";
            }
            // verts and tverts hold 0 to 3 lines while the face line always names 0 1 2, so blocks
            // can be shorter than the indices used.
            text += Block("verts", Pick(4), false);
            text += Block("tverts", Pick(4), true);
            text += "  faces 1\n    0 1 2  1  0 1 2  0\nendnode\n";
        }
        text += "donemodel " + name;
        // 10%: a verts block after donemodel, declared as 3 lines but given only one. Otherwise
        // 80% end with a newline, so about 18% of models have no final newline.
        if (Chance(10)) {
            text += "\n  verts 3\n    1 2 3";
        } else if (Chance(80)) {
            text += "\n";
        }
        if (Chance(5)) {
            // 5%: a NUL byte at index 3, inside the "# made for" header.
            text[3] = '\0';
        }
        // 70%: every LF becomes CRLF, after the NUL step, so a model can have both.
        if (Chance(70)) {
            std::string crlf;
            for (const char c : text) {
                crlf += c == '\n' ? "\r\n" : std::string(1, c);
            }
            text = crlf;
        }
        return text;
    }

    std::mt19937 m_random;
    bool m_bEntangled;
};

} // namespace

// A new maker per call, so the generator always starts from the seed.
CBatchJob GeneratedJob(unsigned seed, EGeneratedSources sources) {
    return CJobMaker(seed, sources).Make();
}
