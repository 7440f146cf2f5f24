// Settings store costs on a real file: one committed write (the tail matters more than the
// mean, since a write may happen mid-play) and one read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per run, removed afterwards. Set JP_BENCH_DIR to measure another disk.
class ScratchStore {
 public:
  // mkdtemp creates the folder and writes its unique name over the X characters in place, which is
  // why it gets the string's own buffer. The folder must exist before the store opens a file in
  // it.
  ScratchStore() {
    const char* base = std::getenv("JP_BENCH_DIR");
    const fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    std::string pattern = (root / "jp-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    // Messages from the store are dropped here. BM_StoreWrite asks OnDisk() instead.
    store_ = jp::SettingsStore::OpenFile(dir_ / "settings.db", [](const std::string&) {});
  }
  ~ScratchStore() {
    // The store goes first, so its file is no longer in use when the folder is removed. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  jp::SettingsStore& operator*() { return *store_; }
  bool OnDisk() const { return !store_->File().empty(); }

 private:
  fs::path dir_;
  std::unique_ptr<jp::SettingsStore> store_;
};

void BM_StoreWrite(benchmark::State& state) {
  ScratchStore store;
  if (!store.OnDisk()) {
    state.SkipWithError("could not open a store file");
    return;
  }
  std::vector<double> micros;
  // Matches the fixed 1000 iterations, so the vector does not grow during the run.
  micros.reserve(1000);
  int value = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    (*store).SetInt("Score", ++value);
    auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  // Rounds the rank down: for 0.99 of 1000 samples, 0.99 * 999 = 989.01 picks index 989. It needs
  // the sorted, non-empty vector.
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_StoreWrite)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_StoreReadInt(benchmark::State& state) {
  ScratchStore store;
  // Fills the store so that the read looks up one key among 201.
  for (int i = 0; i < 200; ++i) (*store).SetInt("Key" + std::to_string(i), i);
  (*store).SetInt("Music", 1);
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("Music", 0));
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreReadString(benchmark::State& state) {
  ScratchStore store;
  (*store).SetString("PlayerName", "a name of ordinary length");
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetString("PlayerName", ""));
}
BENCHMARK(BM_StoreReadString);

}  // namespace
