// The settings layer's file routines in the native build, each against the bare system
// calls that do the same work (Google Benchmark, median of nine repetitions). Prints
// the rows of scripts/bench's table; the benchmark's own output goes nowhere.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/FeedbackFile.h"
#include "settings/FileAccess.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "tests/bench/BenchData.h"
#include "tests/bench/BenchRows.h"
#include "tests/robustness/PeerFiles.h"
#include "tests/support/TempFolder.h"

namespace k208::bench {
namespace {

// A folder of its own under TMPDIR (or /tmp), removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = std::filesystem::temp_directory_path() / "k208-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    dir_ = pattern + "/";
  }
  ~Scratch() { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return dir_ + name; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The bare floor of a whole-file save: a new file, its bytes, optionally fsync, close,
// and the rename over the final name.
void BareSave(const std::string& temp, const std::string& path, const std::string& bytes,
              bool sync) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  if (sync) Check(::fsync(fd) == 0, "fsync");
  Check(::close(fd) == 0, "close");
  Check(::rename(temp.c_str(), path.c_str()) == 0, "rename");
}

// Writing the bytes alone: truncate, write, fsync, close.
void BareWrite(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  Check(::fsync(fd) == 0, "fsync");
  Check(::close(fd) == 0, "close");
}

// Median seconds per iteration, by benchmark name.
class Collect final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) Errors[run.run_name.function_name] = run.error_message;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        Seconds[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  std::map<std::string, double> Seconds;
  std::map<std::string, std::string> Errors;
};

template <class Body>
void Register(const char* name, Body body) {
  benchmark::RegisterBenchmark(name,
                               [body](benchmark::State& state) {
                                 try {
                                   body(state);
                                 } catch (const std::exception& e) {
                                   state.SkipWithError(e.what());
                                 }
                               })
      ->Repetitions(9)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace k208::bench

// NOLINTNEXTLINE(bugprone-exception-escape): a failed set-up ends the run, as terminate tells
int main(int argc, char** argv) {
  using namespace k208;
  using namespace k208::bench;
  Scratch scratch;
  const CurrentSelection selection = TypicalSelection();
  const SettingsStore options = TypicalOptions();
  const std::string settingsBytes = ComposeSettingsFile(selection, options);
  const SettingsStore presets = LargePresets();
  const std::string presetBytes = ComposePresetFile(kPositions, presets);
  FileAccess& fs = StdFileAccess();

  Register("SaveSettingsFile", [&](benchmark::State& state) {
    const std::string path = scratch.Path("k208.dat");
    for (auto _ : state)
      Check(SaveSettingsFile(fs, path, selection, options) == SaveOutcome::Written, "save");
  });
  Register("BareSave", [&](benchmark::State& state) {
    const std::string path = scratch.Path("bare.dat"), temp = scratch.Path("bare.dat.tmp");
    for (auto _ : state) BareSave(temp, path, settingsBytes, false);
  });
  Register("LoadFeedbackFileUnchanged", [&](benchmark::State& state) {
    test::WriteFileBytes(scratch.Path("k208.ini"), robustness::FeedbackBytes(1));
    FeedbackState feedback;
    Check(LoadFeedbackFile(fs, scratch.Dir(), feedback), "first read");
    for (auto _ : state) benchmark::DoNotOptimize(LoadFeedbackFile(fs, scratch.Dir(), feedback));
  });
  Register("Stat", [&](benchmark::State& state) {
    const std::string path = scratch.Path("k208.ini");
    struct stat st;
    for (auto _ : state) benchmark::DoNotOptimize(::stat(path.c_str(), &st));
  });
  Register("SavePresetFile", [&](benchmark::State& state) {
    const std::string path = scratch.Path("k208z.dat");
    for (auto _ : state)
      Check(SavePresetFile(fs, path, kPositions, presets) == SaveOutcome::Written, "save");
  });
  Register("BareWritePreset", [&](benchmark::State& state) {
    const std::string path = scratch.Path("bare-presets.dat");
    for (auto _ : state) BareWrite(path, presetBytes);
  });

  // The repetitions of all benchmarks in random order, so that a busy spell of the disk
  // or the machine meets a routine and its floor alike. Flags given come after, and win.
  std::vector<char*> args{argv[0],
                          const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Collect collect;
  benchmark::RunSpecifiedBenchmarks(&collect);
  for (const auto& [name, error] : collect.Errors)
    std::fprintf(stderr, "native_bench: %s: %s\n", name.c_str(), error.c_str());
  if (!collect.Errors.empty()) return 1;

  // Rows whose two benchmarks ran (--benchmark_filter may leave some out).
  const auto row = [&](const char* what, const char* measured, const char* floor, double goal) {
    const auto a = collect.Seconds.find(measured), b = collect.Seconds.find(floor);
    if (a != collect.Seconds.end() && b != collect.Seconds.end())
      PrintTimes(what, a->second, b->second, goal);
  };
  row("native: SaveSettingsFile vs open+write+close+rename of its 13 lines", "SaveSettingsFile",
      "BareSave", 1.5);
  row("native: LoadFeedbackFile on an unchanged file vs one stat", "LoadFeedbackFileUnchanged",
      "Stat", 2.0);
  row("native: SavePresetFile (5 × 32,766 entries) vs writing its bytes (write+fsync)",
      "SavePresetFile", "BareWritePreset", 2.0);
  return 0;
}
