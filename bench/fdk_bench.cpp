// Costs of the host model's hottest paths: a property read and a handle lookup,
// with many objects in the store, and the element tree's reads the XPath engine
// lives on (parent, first child, next and previous sibling, tag, attributes),
// so later changes can be compared.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A session property with no side effect.
void BM_SessionPropertyRead(benchmark::State &state) {
  fdk::host::reset();
  for (auto _ : state) benchmark::DoNotOptimize(F_ApiGetInt(0, 0, FP_VersionMinor));
}
BENCHMARK(BM_SessionPropertyRead);

// The major version: every read of it is a transcript line, which is its cost.
void BM_SessionVersionRead(benchmark::State &state) {
  fdk::host::reset();
  for (auto _ : state) benchmark::DoNotOptimize(F_ApiGetInt(0, 0, FP_VersionMajor));
  fdk::host::transcript().clear();
}
BENCHMARK(BM_SessionVersionRead);

void BM_HandleLookup(benchmark::State &state) {
  auto handles = makeCommands(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F_ApiObjectValid(0, handles[i]));
    i = (i + 7919) % handles.size();
  }
}
BENCHMARK(BM_HandleLookup)->Arg(1000)->Arg(100000);

// ---- The element tree.

// A document of `n` elements: a root holding `width` children at a time in
// sections, each element with an attribute of its definition and one of its own.
// Returns the elements in document order (the root first).
std::vector<F_ObjHandleT> makeElements(int n, int width) {
  // Google Benchmark calls a benchmark several times with the same arguments:
  // the document of the last call serves again.
  static std::pair<int, int> lastShape{-1, -1};
  static std::vector<F_ObjHandleT> lastElements;
  if (lastShape == std::make_pair(n, width) && F_ApiObjectValid(0, lastElements.front())) return lastElements;
  // The benchmark keeps no handle from one document to the next, and makes more
  // documents than the handles of one process would last.
  fdk::host::resetReusingHandles();
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hb_fdk_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "C");
  fdk::host::setFileRoot(root.string());
  std::string fm =
      "<fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"Sec\" type=\"1\"><attribute name=\"Id\" type=\"0\"/></element-definition>"
      "<element-definition name=\"Para\" type=\"1\"><attribute name=\"Id\" type=\"0\"/>"
      "<attribute name=\"Role\" type=\"0\"/></element-definition>"
      "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Doc\">";
  int made = 1;
  while (made < n) {
    fm += "<element tag=\"Sec\"><attribute name=\"Id\"><value>s</value></attribute>";
    ++made;
    for (int i = 0; i < width && made < n; ++i, ++made)
      fm +=
          "<element tag=\"Para\"><attribute name=\"Role\"><value>r</value></attribute>"
          "<attribute name=\"Extra\"><value>x</value></attribute></element>";
    fm += "</element>";
  }
  fm += "</element></flow></fm-document>";
  std::ofstream(root / "C" / "bench.fm", std::ios::binary) << fm;
  F_ObjHandleT doc = F_ApiOpen("C:\\bench.fm", nullptr, nullptr);
  std::filesystem::remove_all(root);  // the document is read; nothing is left behind
  if (!doc) {
    std::fprintf(stderr, "the stand-in cannot open the benchmark's document\n");
    std::exit(1);
  }
  std::vector<F_ObjHandleT> elements;
  std::vector<F_ObjHandleT> pending{
      F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement)};
  while (!pending.empty()) {
    F_ObjHandleT e = pending.back();
    pending.pop_back();
    elements.push_back(e);
    std::vector<F_ObjHandleT> children;
    for (F_ObjHandleT c = F_ApiGetId(0, e, FP_FirstChildElement); c;
         c = F_ApiGetId(0, c, FP_NextSiblingElement))
      children.push_back(c);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  fdk::host::transcript().clear();
  lastShape = {n, width};
  lastElements = elements;
  return elements;
}

// Read one element property of elements in a scattered order: a wide tree (all
// elements under one section) shows whether a sibling read depends on the
// number of siblings.
void elementRead(benchmark::State &state, IntT property) {
  auto elements = makeElements(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F_ApiGetId(0, elements[i], property));
    i = (i + 7919) % elements.size();
  }
}

void BM_ElementParent(benchmark::State &state) { elementRead(state, FP_ParentElement); }
void BM_ElementFirstChild(benchmark::State &state) { elementRead(state, FP_FirstChildElement); }
void BM_ElementNextSibling(benchmark::State &state) { elementRead(state, FP_NextSiblingElement); }
void BM_ElementPrevSibling(benchmark::State &state) { elementRead(state, FP_PrevSiblingElement); }
void BM_ElementDef(benchmark::State &state) { elementRead(state, FP_ElementDef); }

// Sizes and widths: 10^3 and 10^5 elements in sections of 10, and 10^5 under one.
void elementArgs(benchmark::internal::Benchmark *b) {
  b->Args({1000, 10})->Args({10000, 10})->Args({100000, 10})->Args({100000, 100000});
}
BENCHMARK(BM_ElementParent)->Apply(elementArgs);
BENCHMARK(BM_ElementFirstChild)->Apply(elementArgs);
BENCHMARK(BM_ElementNextSibling)->Apply(elementArgs);
BENCHMARK(BM_ElementPrevSibling)->Apply(elementArgs);
BENCHMARK(BM_ElementDef)->Apply(elementArgs);

// Walk the whole tree in document order as the XPath engine's descendant step
// does: first child, else next sibling, else up to a parent with a next sibling.
// Reported per element.
void BM_ElementWalk(benchmark::State &state) {
  auto elements = makeElements(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const F_ObjHandleT root = elements.front();
  for (auto _ : state) {
    size_t seen = 0;
    F_ObjHandleT e = root;
    while (e) {
      ++seen;
      F_ObjHandleT next = F_ApiGetId(0, e, FP_FirstChildElement);
      while (!next && e && e != root) {
        next = F_ApiGetId(0, e, FP_NextSiblingElement);
        if (!next) e = F_ApiGetId(0, e, FP_ParentElement);
      }
      e = next;
    }
    if (seen != elements.size()) state.SkipWithError("the walk missed elements");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements.size()));
}
BENCHMARK(BM_ElementWalk)->Apply(elementArgs);

// Read an element's tag as a caller does: its definition, then the definition's
// name (a new string, released).
void BM_ElementTag(benchmark::State &state) {
  auto elements = makeElements(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t i = 0;
  for (auto _ : state) {
    StringT tag = F_ApiGetString(0, F_ApiGetId(0, elements[i], FP_ElementDef), FP_Name);
    benchmark::DoNotOptimize(tag);
    F_ApiDeallocateString(&tag);
    i = (i + 7919) % elements.size();
  }
}
BENCHMARK(BM_ElementTag)->Apply(elementArgs);

// Read an element's attributes (a new list, released).
void BM_ElementAttributes(benchmark::State &state) {
  auto elements = makeElements(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t i = 0;
  for (auto _ : state) {
    F_AttributesT attributes = F_ApiGetAttributes(0, elements[i]);
    benchmark::DoNotOptimize(attributes.len);
    F_ApiDeallocateAttributes(&attributes);
    i = (i + 7919) % elements.size();
  }
}
BENCHMARK(BM_ElementAttributes)->Apply(elementArgs);

}  // namespace
