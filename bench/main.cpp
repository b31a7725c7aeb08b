// The benchmark program: Google Benchmark's own report for every benchmark, then the table of
// our figures against Qt's and the stream's, with their ratios and targets.
//
// Runs headless: the offscreen platform, a private runtime folder and a private scratch folder
// (TMPDIR) unless the caller chose them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace folivex::bench;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  std::string scratch = (fs::temp_directory_path() / "folivex-bench-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) {
    std::perror("folivex_bench: scratch folder");
    return 1;
  }
  SetScratch(scratch);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    fs::create_directory(Scratch() / "runtime");
    fs::permissions(Scratch() / "runtime", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (Scratch() / "runtime").c_str(), 1);
  }
  fs::create_directory(Scratch() / "tmp");
  setenv("TMPDIR", (Scratch() / "tmp").c_str(), 1);

  QApplication app(argc, argv);

  int status = 0;
  const char* probe = "--memory-probe=";
  if (argc == 2 && std::strncmp(argv[1], probe, std::strlen(probe)) == 0) {
    status = RunMemoryProbe(argv[1] + std::strlen(probe));
  } else {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%s", ResultTable().c_str());
    std::fflush(stdout);
  }
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return status;
}
