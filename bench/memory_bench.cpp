// The memory a loaded document takes, per node (elements and texts), in the
// stand-in beside libxml2 and pugixml: the same generated document, opened by
// the stand-in as XML and read by the other two from the stand-in's own XML
// export (pugixml with the whitespace texts the stand-in keeps). The bytes are
// what the C library's allocator holds after the load less what it held
// before (mallinfo2), so every allocation of the load counts, the allocator's
// own overhead included; they are taken on one load before the timed ones,
// since mallinfo2 walks the allocator's free lists and would time them too.
// Each run also times the load, and the stand-in runs walk the loaded tree in
// document order as the XPath engine does.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "docgen.h"

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

// The generated document of `elements` elements: its XML as the stand-in
// exports it, in a file the stand-in opens, and its number of nodes.
struct Sample {
  std::string path;  // in the stand-in's file system
  std::string xml;   // the stand-in's export
  size_t nodes = 0;  // elements and untagged texts
};

std::filesystem::path fileRoot() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hb_memory_bench_" + std::to_string(getpid()));
  return root;
}

F_ObjHandleT openSample(const Sample &s) {
  F_ObjHandleT doc = F_ApiOpen(s.path.c_str(), nullptr, nullptr);
  if (!doc) {
    std::fprintf(stderr, "the stand-in cannot open %s\n", s.path.c_str());
    std::exit(1);
  }
  return doc;
}

// The nodes below and including the main flow's highest-level element, walked
// through first child, next sibling and parent.
size_t walk(F_ObjHandleT doc) {
  F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  size_t seen = 0;
  for (F_ObjHandleT e = root; e;) {
    ++seen;
    F_ObjHandleT next = F_ApiGetId(doc, e, FP_FirstChildElement);
    while (!next && e && e != root) {
      next = F_ApiGetId(doc, e, FP_NextSiblingElement);
      if (!next) e = F_ApiGetId(doc, e, FP_ParentElement);
    }
    e = next;
  }
  return seen;
}

const Sample &sample(int elements) {
  static std::map<int, Sample> made;
  auto found = made.find(elements);
  if (found != made.end()) return found->second;
  Sample &s = made[elements];
  std::filesystem::create_directories(fileRoot() / "C");
  fdk::host::setFileRoot(fileRoot().string());
  std::string name = "generated-" + std::to_string(elements);
  std::ofstream(fileRoot() / "C" / (name + ".xml"), std::ios::binary)
      << hb::xpathdiff::generatedDocument(1, elements);
  s.path = "C:\\" + name + ".xml";
  // The export, as libxml2 and pugixml read it.
  F_ObjHandleT doc = openSample(s);
  s.nodes = walk(doc);
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = FV_SaveFmtXml;
  std::string exported = "C:\\" + name + "-export.xml";
  if (!F_ApiSave(doc, exported.c_str(), &params, nullptr)) {
    std::fprintf(stderr, "the stand-in cannot export %s\n", s.path.c_str());
    std::exit(1);
  }
  F_ApiDeallocatePropVals(&params);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  std::ifstream in(fileRoot() / "C" / (name + "-export.xml"), std::ios::binary);
  s.xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fdk::host::transcript().clear();
  return s;
}

void report(benchmark::State &state, size_t bytes, size_t nodes) {
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["bytes_per_node"] = static_cast<double>(bytes) / static_cast<double>(nodes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes));
}

// The stand-in opens the document (XML import) and closes it.
void BM_LoadStandIn(benchmark::State &state) {
  const Sample &s = sample(static_cast<int>(state.range(0)));
  size_t before = heapInUse();
  F_ObjHandleT first = openSample(s);
  size_t bytes = heapInUse() - before;
  F_ApiClose(first, FF_CLOSE_MODIFIED);
  fdk::host::transcript().clear();
  for (auto _ : state) {
    F_ObjHandleT doc = openSample(s);
    state.PauseTiming();
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    fdk::host::transcript().clear();
    state.ResumeTiming();
  }
  report(state, bytes, s.nodes);
}

// A walk over the loaded document in document order, per node.
void BM_WalkStandIn(benchmark::State &state) {
  const Sample &s = sample(static_cast<int>(state.range(0)));
  F_ObjHandleT doc = openSample(s);
  for (auto _ : state)
    if (walk(doc) != s.nodes) state.SkipWithError("the walk missed nodes");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.nodes));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  fdk::host::transcript().clear();
}

void BM_LoadLibxml2(benchmark::State &state) {
  const Sample &s = sample(static_cast<int>(state.range(0)));
  auto read = [&] {
    return xmlReadMemory(s.xml.data(), static_cast<int>(s.xml.size()), "export.xml", nullptr, 0);
  };
  size_t before = heapInUse();
  xmlDocPtr first = read();
  size_t bytes = heapInUse() - before;
  xmlFreeDoc(first);
  for (auto _ : state) {
    xmlDocPtr doc = read();
    if (!doc) state.SkipWithError("libxml2 cannot read the export");
    xmlFreeDoc(doc);
  }
  report(state, bytes, s.nodes);
}

void BM_LoadPugixml(benchmark::State &state) {
  const Sample &s = sample(static_cast<int>(state.range(0)));
  auto read = [&](pugi::xml_document &doc) {
    return doc.load_buffer(s.xml.data(), s.xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  };
  size_t bytes = 0;
  {
    size_t before = heapInUse();
    pugi::xml_document first;
    read(first);
    bytes = heapInUse() - before;
  }
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!read(doc)) state.SkipWithError("pugixml cannot read the export");
  }
  report(state, bytes, s.nodes);
}

BENCHMARK(BM_LoadStandIn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkStandIn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibxml2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPugixml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fdk::host::reset();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(fileRoot());
  return 0;
}
