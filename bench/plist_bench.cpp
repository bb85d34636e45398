// Property-list reading at sizes far beyond the game's own files, against Python's plistlib on the
// same files in the same run:
//   - a 12 MB list of 20,000 records (tables of texts, numbers, dates and nested upgrade lists);
//   - a text with an entity every 13 bytes, at 1 MB and at 4 MB (the cost must grow with the size);
//   - expat alone on the records with handlers that do nothing, the floor of any reader built on it;
//   - writing the records back.
// After the runs a summary gives the speed-up over plistlib and the 4 MB / 1 MB ratio. Their figures
// come from rounds in which every reader takes its turn, so that all of them meet the machine in the
// same state: on a shared machine the speed drifts over tens of seconds, and two figures taken a
// minute apart can differ by half. Each figure is the best over the rounds. Reading includes freeing
// the table, as plistlib's time includes freeing its result (the script drops it at once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <expat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kits/plist/List.h"
#include "kits/plist/Reader.h"
#include "kits/plist/Table.h"
#include "kits/plist/Writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace kits::plist;

constexpr int recordCount = 20000;

// One catalogue-like record of about 600 bytes as written.
std::shared_ptr<Table> record(int i) {
    auto r = Table::create();
    r->set("key", "vehicle_" + std::to_string(i));
    r->set("name", "Mk " + std::to_string(i % 97));
    r->set("price", 1000 + i);
    r->set("grip", 0.25f + static_cast<float>(i % 1000) / 1000.0f);
    r->set("owned", i % 3 == 0);
    r->set("since", DateTime(std::chrono::seconds(1700000000 + i * 60)));
    auto upgrade = Table::create();
    upgrade->set("uniqueName", "engine_" + std::to_string(i));
    upgrade->set("priceMoney", std::to_string(250 + i % 50));
    auto stats = Table::create();
    stats->set("speed", "+1.5");
    upgrade->set("stats", stats);
    auto upgrades = List::create();
    upgrades->append(upgrade);
    auto groups = Table::create();
    groups->set("Engine", upgrades);
    r->set("Upgrades", groups);
    return r;
}

std::shared_ptr<Table> recordTable() {
    auto root = Table::create();
    for (int i = 0; i < recordCount; ++i)
        root->set("record_" + std::to_string(i), record(i));
    return root;
}

// A dict holding one text of about `bytes` bytes, with an entity every 13 bytes.
std::string entityText(std::size_t bytes) {
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                       "<dict><key>text</key><string>";
    while (text.size() < bytes)
        text += "Precinct&amp;";
    text += "</string></dict>\n</plist>\n";
    return text;
}

// The files the runs read, written once into a temporary folder.
struct Files {
    fs::path folder;
    fs::path records, entity1, entity4;
    std::string recordsText, entity1Text, entity4Text;

    Files() {
        folder = fs::temp_directory_path() / ("plist_bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The table is dropped once written, so the reads run in a heap that holds no other tables.
        recordsText = Writer::write(*recordTable()).text;
        entity1Text = entityText(1u << 20);
        entity4Text = entityText(4u << 20);
        records = save("records.plist", recordsText);
        entity1 = save("entity-1mb.plist", entity1Text);
        entity4 = save("entity-4mb.plist", entity4Text);
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path save(const char* name, const std::string& text) {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

Files& files() {
    static Files instance;
    return instance;
}

void readOnce(const std::string& text) {
    ReadResult result = Reader::read(text);
    if (!result.ok()) throw std::runtime_error(result.error);
    benchmark::DoNotOptimize(result.table);
}

void read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        try {
            readOnce(text);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadRecords12MB(benchmark::State& state) {
    read(state, files().recordsText);
    state.counters["MB"] = static_cast<double>(files().recordsText.size()) / 1e6;
}
// Every figure is the best of several repetitions: the machine is shared, and the best run is the
// one least disturbed by other work.
double best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}
#define IP_BEST_OF(n) Repetitions(n)->ComputeStatistics("best", best)->DisplayAggregatesOnly(true)

BENCHMARK(BM_ReadRecords12MB)->Unit(benchmark::kMillisecond)->Iterations(1)->IP_BEST_OF(5);

void BM_ReadEntityText1MB(benchmark::State& state) {
    read(state, files().entity1Text);
}
BENCHMARK(BM_ReadEntityText1MB)->Unit(benchmark::kMillisecond)->IP_BEST_OF(5);

void BM_ReadEntityText4MB(benchmark::State& state) {
    read(state, files().entity4Text);
}
BENCHMARK(BM_ReadEntityText4MB)->Unit(benchmark::kMillisecond)->IP_BEST_OF(5);

// expat alone on the same file, with handlers that do nothing: the part of reading that no table
// building can win back, and the floor for both readers.
void XMLCALL ignoreStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL ignoreEnd(void*, const XML_Char*) {}
void XMLCALL ignoreText(void*, const XML_Char*, int) {}

void expatOnce(const std::string& text) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetElementHandler(parser, ignoreStart, ignoreEnd);
    XML_SetCharacterDataHandler(parser, ignoreText);
    XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK) throw std::runtime_error("expat refused the file");
}

void BM_ExpatAloneRecords12MB(benchmark::State& state) {
    for (auto _ : state) {
        try {
            expatOnce(files().recordsText);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_ExpatAloneRecords12MB)->Unit(benchmark::kMillisecond)->Iterations(1)->IP_BEST_OF(5);

void BM_WriteRecords12MB(benchmark::State& state) {
    auto table = recordTable();
    for (auto _ : state) {
        WriteResult result = Writer::write(*table);
        benchmark::DoNotOptimize(result.text);
    }
}
BENCHMARK(BM_WriteRecords12MB)->Unit(benchmark::kMillisecond)->IP_BEST_OF(5);

// Seconds Python's plistlib takes to parse the file (python3 started without a shell; the time
// covers plistlib.loads only, not the interpreter's start or the file read).
std::optional<double> plistlibSeconds(const fs::path& path) {
    static const char* script = "import plistlib, sys, time\n"
                                "data = open(sys.argv[1], 'rb').read()\n"
                                "start = time.perf_counter()\n"
                                "plistlib.loads(data, fmt=plistlib.FMT_XML)\n"
                                "print(time.perf_counter() - start)\n";
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string file = path.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(script),
                    file.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    try {
        return std::stod(output);
    } catch (...) {
        return std::nullopt;
    }
}

void plistlib(benchmark::State& state, const fs::path& path) {
    for (auto _ : state) {
        auto seconds = plistlibSeconds(path);
        if (!seconds) {
            state.SkipWithError("python3 with plistlib did not run");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_PlistlibReadRecords12MB(benchmark::State& state) {
    plistlib(state, files().records);
}
BENCHMARK(BM_PlistlibReadRecords12MB)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->IP_BEST_OF(3);

void BM_PlistlibReadEntityText4MB(benchmark::State& state) {
    plistlib(state, files().entity4);
}
BENCHMARK(BM_PlistlibReadEntityText4MB)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->IP_BEST_OF(3);

// Milliseconds one call of `work` takes.
template <typename Work> double millisecondsOf(Work&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The best of a figure's samples, and the samples themselves for the spread.
struct Samples {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double best() const { return values.empty() ? 0.0 : ::best(values); }
};

void printRatio(const char* what, const Samples& numerator, const Samples& denominator, const char* goal) {
    std::printf("%s: %.1f ms / %.1f ms = %.2f (%s)\n", what, numerator.best(), denominator.best(),
                numerator.best() / denominator.best(), goal);
}

// The spread of one round's ratio over the rounds, so a single lucky round cannot carry the summary.
void printRoundRatios(const char* what, const std::vector<double>& ratios) {
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %s, round by round: lowest %.2f, median %.2f, highest %.2f over %zu rounds\n", what,
                sorted.front(), sorted[sorted.size() / 2], sorted.back(), sorted.size());
}

// Rounds in which plistlib, this reader and expat alone read the records, and the two entity texts
// are read, one after another; every reader gets its best turn out of the same stretch of time.
int runRounds(int rounds) {
    const Files& f = files();
    Samples plistlibRecords, ours, expat, entity1, entity4, plistlibEntity;
    std::vector<double> oursRatios, entityRatios;
    try {
        for (int round = 0; round < rounds; ++round) {
            auto seconds = plistlibSeconds(f.records);
            auto entitySeconds = plistlibSeconds(f.entity4);
            if (!seconds || !entitySeconds) {
                std::printf("python3 with plistlib did not run: no comparison\n");
                return 1;
            }
            plistlibRecords.add(*seconds * 1000.0);
            plistlibEntity.add(*entitySeconds * 1000.0);
            double oursInRound = 1e300, oneInRound = 1e300, fourInRound = 1e300;
            for (int turn = 0; turn < 2; ++turn) {
                double o = millisecondsOf([&] { readOnce(f.recordsText); });
                double e = millisecondsOf([&] { expatOnce(f.recordsText); });
                ours.add(o);
                expat.add(e);
                oursInRound = std::min(oursInRound, o);
            }
            for (int turn = 0; turn < 3; ++turn) {
                double one = millisecondsOf([&] { readOnce(f.entity1Text); });
                double four = millisecondsOf([&] { readOnce(f.entity4Text); });
                entity1.add(one);
                entity4.add(four);
                oneInRound = std::min(oneInRound, one);
                fourInRound = std::min(fourInRound, four);
            }
            oursRatios.push_back(*seconds * 1000.0 / oursInRound);
            entityRatios.push_back(fourInRound / oneInRound);
        }
    } catch (const std::exception& e) {
        std::printf("a read failed: %s\n", e.what());
        return 1;
    }
    std::printf("\nSummary over %d rounds, each reader in turn, best of each:\n", rounds);
    printRatio("plistlib time over ours, 12 MB records", plistlibRecords, ours, "goal: at least 10");
    printRoundRatios("plistlib over ours", oursRatios);
    printRatio("plistlib time over expat alone, 12 MB records", plistlibRecords, expat,
               "the most any expat reader can reach");
    printRatio("ours over expat alone, 12 MB records", ours, expat, "what the table building costs");
    printRatio("4 MB entity text over 1 MB", entity4, entity1, "goal: at most 5");
    printRoundRatios("4 MB over 1 MB", entityRatios);
    printRatio("plistlib time over ours, 4 MB entity text", plistlibEntity, entity4, "for reference");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // --rounds=N sets the summary's rounds (0 leaves them out); the rest goes to Google Benchmark.
    int rounds = 6;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (!argument.starts_with("--rounds=")) continue;
        rounds = std::atoi(argv[i] + 9);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("records file: %.1f MB, %d records; entity texts: %.1f MB and %.1f MB\n",
                static_cast<double>(files().recordsText.size()) / 1e6, recordCount,
                static_cast<double>(files().entity1Text.size()) / 1e6,
                static_cast<double>(files().entity4Text.size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return rounds > 0 ? runRounds(rounds) : 0;
}
