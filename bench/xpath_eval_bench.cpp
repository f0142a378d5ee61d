// Full evaluation of a fixed set of XPath queries (every match) by the engine on
// stand-in documents, beside libxml2's and pugixml's evaluation of the same
// queries on the same documents (the stand-in's XML export of them), in one
// run: generated documents of 10^3, 10^4 and 10^5 elements and a DocBook-style
// manual of about 400 kB imported as XML. After the runs a table gives each
// query's times and the engine's ratio to the other two.
#include <benchmark/benchmark.h>
#include <libxml/xpath.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "docgen.h"
#include "engine_adapter.h"
#include "xml_mirror.h"

namespace {

using hb::xpathdiff::XmlMirror;

// The queries: child paths, "//x", a positional and an attribute predicate,
// contains(), an ancestor and a sibling axis, last().
const char *const kGeneratedQueries[] = {
    "/doc/sec/para",
    "//emph",
    "//para[2]",
    "//para[@role='intro']",
    "//title[contains(., 'view')]",
    "//code/ancestor::sec",
    "//title/following-sibling::para",
    "//item[last()]",
};
const char *const kManualQueries[] = {
    "/book/chapter/section/title",
    "//para",
    "//section[1]",
    "//link[@linkend='ch3']",
    "//para[contains(., 'alpha beta')]",
    "//emphasis/ancestor::chapter",
    "//title/following-sibling::para",
    "//entry[last()]",
};

// One document as the three engines see it.
struct Subject {
  std::string name;
  F_ObjHandleT doc = 0;
  std::unique_ptr<XmlMirror> mirror;
  pugi::xml_document pugi;
  std::vector<const char *> queries;
};

// Open every document in one host session (kept for the whole run).
std::vector<std::unique_ptr<Subject>> &subjects() {
  static std::vector<std::unique_ptr<Subject>> all;
  if (!all.empty()) return all;
  fdk::host::reset();
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hb_xpath_eval_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "C");
  fdk::host::setFileRoot(root.string());
  auto add = [&](const std::string &name, const std::string &xml, const char *const *queries, size_t count) {
    auto s = std::make_unique<Subject>();
    s->name = name;
    std::ofstream(root / "C" / (name + ".xml"), std::ios::binary) << xml;
    std::string path = "C:\\" + name + ".xml";
    s->doc = F_ApiOpen(path.c_str(), nullptr, nullptr);
    std::string error;
    if (s->doc) s->mirror = XmlMirror::of(s->doc, error);
    if (!s->mirror) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), s->doc ? error.c_str() : "the stand-in cannot open it");
      std::exit(1);
    }
    s->pugi.load_string(s->mirror->xml().c_str());
    s->queries.assign(queries, queries + count);
    all.push_back(std::move(s));
  };
  for (int n : {1000, 10000, 100000})
    add("generated-" + std::to_string(n), hb::xpathdiff::generatedDocument(1, n), kGeneratedQueries,
        std::size(kGeneratedQueries));
  add("docbook", hb::xpathdiff::docbookManual(1, 400 * 1024), kManualQueries, std::size(kManualQueries));
  fdk::host::transcript().clear();
  std::filesystem::remove_all(root);
  return all;
}

void engineRun(benchmark::State &state, const Subject *s, const char *query) {
  size_t matches = 0;
  for (auto _ : state) {
    auto found = hb::xpathdiff::engineMatches(s->doc, 0, query);
    if (!found) {
      state.SkipWithError("the engine does not evaluate in this build");
      break;
    }
    matches = found->size();
  }
  state.counters["matches"] = static_cast<double>(matches);
}

void libxml2Run(benchmark::State &state, const Subject *s, const char *query) {
  xmlXPathCompExprPtr compiled = xmlXPathCompile(reinterpret_cast<const xmlChar *>(query));
  xmlXPathContextPtr context = xmlXPathNewContext(s->mirror->parsed());
  size_t matches = 0;
  for (auto _ : state) {
    context->node = reinterpret_cast<xmlNodePtr>(s->mirror->parsed());
    xmlXPathObjectPtr value = compiled ? xmlXPathCompiledEval(compiled, context) : nullptr;
    if (!value) {
      state.SkipWithError("libxml2 refuses the query");
      break;
    }
    matches = value->nodesetval ? static_cast<size_t>(value->nodesetval->nodeNr) : 0;
    xmlXPathFreeObject(value);
  }
  xmlXPathFreeContext(context);
  xmlXPathFreeCompExpr(compiled);
  state.counters["matches"] = static_cast<double>(matches);
}

void pugixmlRun(benchmark::State &state, const Subject *s, const char *query) {
  pugi::xpath_query compiled(query);
  size_t matches = 0;
  for (auto _ : state) matches = compiled.evaluate_node_set(s->pugi).size();
  state.counters["matches"] = static_cast<double>(matches);
}

// The console report, with each run's time per evaluation kept for the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Row {
    double engine = -1, libxml2 = -1, pugixml = -1;
    std::vector<long> matches;  // each evaluator's count
  };
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      // Names are "XPath/<document>/<query>/<evaluator>".
      std::string name = run.benchmark_name();
      size_t cut = name.rfind('/');
      Row &row = rows_[name.substr(0, cut)];
      if (order_.empty() || order_.back() != name.substr(0, cut)) order_.push_back(name.substr(0, cut));
      if (run.error_occurred) continue;
      double ns = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
      std::string who = name.substr(cut + 1);
      (who == "engine" ? row.engine : who == "libxml2" ? row.libxml2 : row.pugixml) = ns;
      if (run.counters.count("matches")) row.matches.push_back(static_cast<long>(run.counters.at("matches")));
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| document | elements (untagged texts included) | XML export (bytes) |\n|---|---:|---:|\n");
    for (const auto &s : subjects())
      std::printf("| %s | %zu | %zu |\n", s->name.c_str(), s->mirror->elements().size(),
                  s->mirror->xml().size());
    std::printf(
        "\n| document | query | matches | engine (us) | libxml2 (us) | pugixml (us) | engine / libxml2 | "
        "engine / pugixml |\n|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string &key : order_) {
      const Row &r = rows_[key];
      std::string document = key.substr(6, key.find('/', 6) - 6);
      std::string query = key.substr(key.find('/', 6) + 1);
      std::printf("| %s | `%s` | %s | %s | %s | %s | %s | %s |\n", document.c_str(), query.c_str(),
                  matches(r.matches).c_str(), time(r.engine).c_str(), time(r.libxml2).c_str(),
                  time(r.pugixml).c_str(), ratio(r.engine, r.libxml2).c_str(),
                  ratio(r.engine, r.pugixml).c_str());
    }
  }

 private:
  static double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  // The count of matches, or every evaluator's count when they disagree.
  static std::string matches(const std::vector<long> &counts) {
    if (counts.empty()) return "-";
    std::string out = std::to_string(counts.front());
    if (std::any_of(counts.begin(), counts.end(), [&](long c) { return c != counts.front(); })) {
      out.clear();
      for (long c : counts) out += (out.empty() ? "" : " / ") + std::to_string(c);
      out += " (they differ)";
    }
    return out;
  }
  static std::string time(double ns) {
    if (ns < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ns / 1000);
    return text;
  }
  static std::string ratio(double a, double b) {
    if (a < 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
  }
  std::map<std::string, Row> rows_;
  std::vector<std::string> order_;
};

}  // namespace

// Register the three evaluators for every query of every document, side by
// side, then run them with the ratio table at the end.
int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const auto &subject : subjects()) {
    const Subject *s = subject.get();
    for (const char *query : s->queries) {
      std::string base = "XPath/" + s->name + "/" + query + "/";
      benchmark::RegisterBenchmark((base + "engine").c_str(), engineRun, s, query)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "libxml2").c_str(), libxml2Run, s, query)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "pugixml").c_str(), pugixmlRun, s, query)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  hb::xpathdiff::engineRelease();
  return 0;
}
