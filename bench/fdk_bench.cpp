// Costs of the host model's hottest paths: a property read and a handle lookup,
// with many objects in the store, so later changes can be compared.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

namespace {

std::vector<F_ObjHandleT> makeCommands(int n) {
  fdk::host::reset();
  std::vector<F_ObjHandleT> handles;
  for (int i = 0; i < n; ++i) {
    std::string tag = "cmd" + std::to_string(i);
    handles.push_back(F_ApiDefineCommand(i + 1, tag.c_str(), "Label", ""));
  }
  fdk::host::transcript().clear();
  return handles;
}

void BM_PropertyReadInt(benchmark::State &state) {
  auto handles = makeCommands(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F_ApiGetInt(0, handles[i], FP_EnabledWhen));
    i = (i + 7919) % handles.size();
  }
}
BENCHMARK(BM_PropertyReadInt)->Arg(1000)->Arg(100000);

void BM_SessionPropertyRead(benchmark::State &state) {
  fdk::host::reset();
  for (auto _ : state) benchmark::DoNotOptimize(F_ApiGetInt(0, 0, FP_VersionMajor));
}
BENCHMARK(BM_SessionPropertyRead);

void BM_HandleLookup(benchmark::State &state) {
  auto handles = makeCommands(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F_ApiObjectValid(0, handles[i]));
    i = (i + 7919) % handles.size();
  }
}
BENCHMARK(BM_HandleLookup)->Arg(1000)->Arg(100000);

}  // namespace
