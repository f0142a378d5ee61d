// Full evaluation of a fixed set of XPath queries (every match) by the engine on
// stand-in documents, beside a minimal evaluator on the same documents (the
// floor: the same FDK reads, nothing more) and libxml2's and pugixml's
// evaluation of the same queries on the stand-in's XML export of them, in one
// run: generated documents of 10^3, 10^4 and 10^5 elements, flat siblings of
// 10^3, 10^4 and 10^5 elements, table bodies of 10^3, 10^4 and 10^5 rows, a
// thousand long paragraphs of Greek, Cyrillic and Chinese text and a
// DocBook-style manual of about 400 kB imported as XML. The engine runs one
// call per match (as a caller of hb_XPathFindNext) and in one pass (as
// hb_XPathFindAll). Before the runs every evaluator's matches are compared node
// for node; after them a table gives each query's times, the engine's ratio to
// the others and each evaluator's growth from 10^4 to 10^5 elements.
#include <benchmark/benchmark.h>
#include <libxml/xpath.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "docgen.h"
#include "engine_adapter.h"
#include "hb_elements.h"
#include "hb_strings.h"
#include "xml_mirror.h"

namespace {

using hb::xpathdiff::Match;
using hb::xpathdiff::XmlMirror;

// ---- The floor: a minimal evaluator of the benchmark's query shapes. Per call
// it looks up the root and the definitions it compares with, walks the tree
// through first child, next sibling and parent, reads each element's
// definition once and compares definitions, not tags; it keeps nothing across
// calls.
struct Floor {
  enum Kind {
    kPath,       // /a/b/c
    kAll,        // //a
    kNth,        // //a[position() >= lo and position() <= hi] (hi 0: no end)
    kLast,       // //a[last()]
    kAttribute,  // //a[@b='c']
    kContains,   // //a[contains(., 'b')]
    kEquals,     // //a[. = 'b'] (a "*": any element)
    kAncestor,   // //a/ancestor::b
    kFollowing,  // //a/following-sibling::b[position() >= lo and <= hi] (hi 0: all)
    kPreceding,  // //a/preceding-sibling::b[k] (b "*": any element)
    kChildRange  // /a/*[position() >= lo and position() <= hi]
  };
  Kind kind;
  std::vector<std::string> names;
  int lo = 0, hi = 0;
};

F_ObjHandleT defOf(F_ObjHandleT doc, const std::string &name) {
  return name == "*" ? 0 : F_ApiGetNamedObject(doc, FO_ElementDef, name.c_str());
}

// Whether an element of definition `def` passes a test for `want` (0: any element).
bool passes(F_ObjHandleT def, F_ObjHandleT want) { return want ? def == want : def != 0; }

bool hasAttributeValue(F_ObjHandleT doc, F_ObjHandleT e, const char *name, const char *value) {
  F_AttributesT list = F_ApiGetAttributes(doc, e);
  bool found = false;
  for (UIntT i = 0; i < list.len && !found; ++i) {
    if (std::strcmp(list.val[i].name, name) != 0) continue;
    for (UIntT j = 0; j < list.val[i].values.len && !found; ++j)
      found = std::strcmp(list.val[i].values.val[j], value) == 0;
  }
  F_ApiDeallocateAttributes(&list);
  return found;
}

// Visit every element below and including `root` in document order, with its
// definition and depth; `up(depth)` is told when the children at that depth
// are done.
template <class Visit, class Up>
void walk(F_ObjHandleT doc, F_ObjHandleT root, Visit visit, Up up) {
  F_ObjHandleT e = root;
  int depth = 0;
  while (e) {
    visit(e, F_ApiGetId(doc, e, FP_ElementDef), depth);
    F_ObjHandleT next = F_ApiGetId(doc, e, FP_FirstChildElement);
    if (next) {
      ++depth;
      e = next;
      continue;
    }
    while (e && e != root) {
      next = F_ApiGetId(doc, e, FP_NextSiblingElement);
      if (next) break;
      up(depth);
      --depth;
      e = F_ApiGetId(doc, e, FP_ParentElement);
    }
    if (!e || e == root) break;
    e = next;
  }
  up(1);
}

std::vector<F_ObjHandleT> floorMatches(F_ObjHandleT doc, const Floor &q) {
  std::vector<F_ObjHandleT> out;
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT root = F_ApiGetId(doc, flow, FP_HighestLevelElement);
  if (!root) return out;
  std::vector<F_ObjHandleT> defs;
  for (const std::string &name : q.names) defs.push_back(defOf(doc, name));
  auto noUp = [](int) {};
  switch (q.kind) {
    case Floor::kPath: {
      if (F_ApiGetId(doc, root, FP_ElementDef) != defs[0]) break;
      std::vector<F_ObjHandleT> level = {root};
      for (size_t i = 1; i < defs.size(); ++i) {
        std::vector<F_ObjHandleT> next;
        for (F_ObjHandleT p : level)
          for (F_ObjHandleT c = F_ApiGetId(doc, p, FP_FirstChildElement); c;
               c = F_ApiGetId(doc, c, FP_NextSiblingElement))
            if (F_ApiGetId(doc, c, FP_ElementDef) == defs[i]) next.push_back(c);
        level.swap(next);
      }
      out = level;
      break;
    }
    case Floor::kAll:
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int) {
            if (def == defs[0]) out.push_back(e);
          },
          noUp);
      break;
    case Floor::kNth: {
      std::vector<int> seen(1, 0);
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int depth) {
            if (static_cast<size_t>(depth) + 1 >= seen.size()) seen.resize(depth + 2, 0);
            seen[depth + 1] = 0;  // a fresh count for this element's children
            if (def != defs[0]) return;
            int position = ++seen[depth];
            if (position >= q.lo && (!q.hi || position <= q.hi)) out.push_back(e);
          },
          noUp);
      break;
    }
    case Floor::kLast: {
      std::vector<F_ObjHandleT> last(1, 0);
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int depth) {
            if (static_cast<size_t>(depth) + 1 >= last.size()) last.resize(depth + 2, 0);
            if (def == defs[0]) last[depth] = e;
          },
          [&](int depth) {
            if (static_cast<size_t>(depth) < last.size() && last[depth]) out.push_back(last[depth]);
            if (static_cast<size_t>(depth) < last.size()) last[depth] = 0;
          });
      break;
    }
    case Floor::kAttribute:
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int) {
            if (def == defs[0] && hasAttributeValue(doc, e, q.names[1].c_str(), q.names[2].c_str()))
              out.push_back(e);
          },
          noUp);
      break;
    case Floor::kContains:
    case Floor::kEquals:
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int) {
            if (!passes(def, defs[0])) return;
            StringT text = hb_GetElementText(doc, e, 1, 255, 0, 0);
            const char *want = q.names[1].c_str();
            if (text && (q.kind == Floor::kEquals ? std::strcmp(text, want) == 0
                                                  : std::strstr(text, want) != nullptr))
              out.push_back(e);
            hb_StrFree(&text);
          },
          noUp);
      break;
    case Floor::kAncestor: {
      std::set<F_ObjHandleT> found;
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int) {
            if (def != defs[0]) return;
            for (F_ObjHandleT a = F_ApiGetId(doc, e, FP_ParentElement); a;
                 a = F_ApiGetId(doc, a, FP_ParentElement))
              if (F_ApiGetId(doc, a, FP_ElementDef) == defs[1] && found.insert(a).second) out.push_back(a);
          },
          noUp);
      break;
    }
    case Floor::kFollowing:
    case Floor::kPreceding: {
      std::set<F_ObjHandleT> found;
      IntT along = q.kind == Floor::kFollowing ? FP_NextSiblingElement : FP_PrevSiblingElement;
      walk(
          doc, root,
          [&](F_ObjHandleT e, F_ObjHandleT def, int) {
            if (def != defs[0]) return;
            int position = 0;
            for (F_ObjHandleT s = F_ApiGetId(doc, e, along); s; s = F_ApiGetId(doc, s, along)) {
              if (!passes(F_ApiGetId(doc, s, FP_ElementDef), defs[1])) continue;
              ++position;
              if (q.hi && position > q.hi) break;
              if (position >= q.lo && found.insert(s).second) out.push_back(s);
            }
          },
          noUp);
      break;
    }
    case Floor::kChildRange: {
      if (F_ApiGetId(doc, root, FP_ElementDef) != defs[0]) break;
      int position = 0;
      for (F_ObjHandleT c = F_ApiGetId(doc, root, FP_FirstChildElement); c && position < q.hi;
           c = F_ApiGetId(doc, c, FP_NextSiblingElement))
        if (F_ApiGetId(doc, c, FP_ElementDef) && ++position >= q.lo) out.push_back(c);
      break;
    }
  }
  return out;
}

// The queries, each with the floor's reading of it: child paths, "//x", a
// positional and an attribute predicate, contains(), an ancestor and a sibling
// axis, last(); on flat siblings the positional sibling steps and ranges.
struct Query {
  const char *text;
  Floor floor;
  // libxml2 and pugixml evaluate the predicate for every later sibling of
  // every context, so they run it only up to 10^4 elements.
  bool othersQuadratic = false;
  // The engine one call per match counts every match's position from the
  // first sibling again (a caller may edit between calls), so it runs the
  // query only up to 10^4 elements; one pass counts on.
  bool callsQuadratic = false;
};
constexpr int kOthersQuadraticLimit = 10000;
const Query kGeneratedQueries[] = {
    {"/doc/sec/para", {Floor::kPath, {"doc", "sec", "para"}}},
    {"//emph", {Floor::kAll, {"emph"}}},
    {"//para[2]", {Floor::kNth, {"para"}, 2, 2}},
    {"//para[@role='intro']", {Floor::kAttribute, {"para", "role", "intro"}}},
    {"//title[contains(., 'view')]", {Floor::kContains, {"title", "view"}}},
    {"//code/ancestor::sec", {Floor::kAncestor, {"code", "sec"}}},
    {"//title/following-sibling::para", {Floor::kFollowing, {"title", "para"}, 1, 0}},
    {"//item[last()]", {Floor::kLast, {"item"}}},
};
const Query kFlatQueries[] = {
    {"//x/following-sibling::y[1]", {Floor::kFollowing, {"x", "y"}, 1, 1}},
    {"//y/preceding-sibling::*[1]", {Floor::kPreceding, {"y", "*"}, 1, 1}},
    {"//x/following-sibling::y[position() >= 1 and position() <= 1]",
     {Floor::kFollowing, {"x", "y"}, 1, 1},
     true},
    {"/doc/*[position() > 100 and position() <= 200]", {Floor::kChildRange, {"doc"}, 101, 200}},
};
const Query kTableBodyQueries[] = {
    {"//row[position() > 2]", {Floor::kNth, {"row"}, 3, 0}, false, true},
    {"/tbody/row[position() > 2]", {Floor::kChildRange, {"tbody"}, 3, 1 << 30}, false, true},
};
const Query kLongTextQueries[] = {
    {"//para[contains(., 'x')]", {Floor::kContains, {"para", "x"}}},
    {"//*[. = '']", {Floor::kEquals, {"*", ""}}},
};
const Query kManualQueries[] = {
    {"/book/chapter/section/title", {Floor::kPath, {"book", "chapter", "section", "title"}}},
    {"//para", {Floor::kAll, {"para"}}},
    {"//section[1]", {Floor::kNth, {"section"}, 1, 1}},
    {"//link[@linkend='ch3']", {Floor::kAttribute, {"link", "linkend", "ch3"}}},
    {"//para[contains(., 'alpha beta')]", {Floor::kContains, {"para", "alpha beta"}}},
    {"//emphasis/ancestor::chapter", {Floor::kAncestor, {"emphasis", "chapter"}}},
    {"//title/following-sibling::para", {Floor::kFollowing, {"title", "para"}, 1, 0}},
    {"//entry[last()]", {Floor::kLast, {"entry"}}},
};

// Flat siblings: n elements x and y in turn under one doc.
std::string flatDocument(int elements) {
  std::string xml = "<doc>";
  for (int i = 0; i < elements; ++i) xml += i % 2 ? "<y/>" : "<x/>";
  return xml + "</doc>";
}

// A table body of n rows of one cell each.
std::string tableBodyDocument(int rows) {
  std::string xml = "<tbody>";
  for (int i = 0; i < rows; ++i) xml += "<row><entry>" + std::to_string(i) + "</entry></row>";
  return xml + "</tbody>";
}

// Paragraphs of 150 to 450 words of Greek, Cyrillic and Chinese text (two to
// three bytes a character), one in ten with an "x" among them and one in
// twenty empty, in sections of ten.
std::string longTextDocument(int paragraphs) {
  const char *const words[] = {"λόγος",  "κείμενο", "σελίδα", "книга", "текст",
                               "строка", "文書",    "段落",   "結構"};
  uint32_t state = 7;
  auto next = [&](uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  std::string xml = "<doc>";
  for (int i = 0; i < paragraphs; ++i) {
    if (i % 10 == 0) xml += i ? "</sec><sec>" : "<sec>";
    if (i % 20 == 7) {
      xml += "<para/>";
      continue;
    }
    xml += "<para>";
    uint32_t count = 150 + next(300), x = i % 10 == 3 ? next(40) : count;
    for (uint32_t w = 0; w < count; ++w) xml += std::string(w ? " " : "") + (w == x ? "x" : words[next(9)]);
    xml += "</para>";
  }
  return xml + "</sec></doc>";
}

// One document as the evaluators see it.
struct Subject {
  std::string name;
  int elements = 0;  // as generated (0: the manual)
  F_ObjHandleT doc = 0;
  std::unique_ptr<XmlMirror> mirror;
  pugi::xml_document pugi;
  std::map<pugi::xml_node, F_ObjHandleT> fromPugi;  // by document order
  std::vector<const Query *> queries;
};

// Tie pugixml's nodes to the stand-in's elements by document order: its
// elements and texts are the mirror's, once the whitespace texts the stand-in
// keeps are loaded too.
void tiePugi(Subject &s) {
  const auto &elements = s.mirror->elements();
  size_t i = 0;
  struct Walker : pugi::xml_tree_walker {
    Subject *s;
    const std::vector<F_ObjHandleT> *elements;
    size_t *i;
    bool for_each(pugi::xml_node &n) override {
      if (n.type() != pugi::node_element && n.type() != pugi::node_pcdata && n.type() != pugi::node_cdata)
        return true;
      if (*i < elements->size()) s->fromPugi[n] = (*elements)[*i];
      ++*i;
      return true;
    }
  } walker;
  walker.s = &s;
  walker.elements = &elements;
  walker.i = &i;
  s.pugi.traverse(walker);
  if (i != elements.size()) {
    std::fprintf(stderr, "%s: pugixml reads %zu nodes, the stand-in holds %zu\n", s.name.c_str(), i,
                 elements.size());
    std::exit(1);
  }
}

// Open every document in one host session (kept for the whole run).
std::vector<std::unique_ptr<Subject>> &subjects() {
  static std::vector<std::unique_ptr<Subject>> all;
  if (!all.empty()) return all;
  fdk::host::reset();
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hb_xpath_eval_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "C");
  fdk::host::setFileRoot(root.string());
  auto add = [&](const std::string &name, int elements, const std::string &xml, const Query *queries,
                 size_t count) {
    auto s = std::make_unique<Subject>();
    s->name = name;
    s->elements = elements;
    std::ofstream(root / "C" / (name + ".xml"), std::ios::binary) << xml;
    std::string path = "C:\\" + name + ".xml";
    s->doc = F_ApiOpen(path.c_str(), nullptr, nullptr);
    std::string error;
    if (s->doc) s->mirror = XmlMirror::of(s->doc, error);
    if (!s->mirror) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), s->doc ? error.c_str() : "the stand-in cannot open it");
      std::exit(1);
    }
    s->pugi.load_string(s->mirror->xml().c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    tiePugi(*s);
    for (size_t i = 0; i < count; ++i) s->queries.push_back(&queries[i]);
    all.push_back(std::move(s));
  };
  for (int n : {1000, 10000, 100000})
    add("generated-" + std::to_string(n), n, hb::xpathdiff::generatedDocument(1, n), kGeneratedQueries,
        std::size(kGeneratedQueries));
  for (int n : {1000, 10000, 100000})
    add("flat-" + std::to_string(n), n, flatDocument(n), kFlatQueries, std::size(kFlatQueries));
  for (int n : {1000, 10000, 100000})
    add("tbody-" + std::to_string(n), n, tableBodyDocument(n), kTableBodyQueries,
        std::size(kTableBodyQueries));
  add("longtext", 0, longTextDocument(1000), kLongTextQueries, std::size(kLongTextQueries));
  add("docbook", 0, hb::xpathdiff::docbookManual(1, 400 * 1024), kManualQueries, std::size(kManualQueries));
  fdk::host::transcript().clear();
  std::filesystem::remove_all(root);
  return all;
}

// Each evaluator's matches of a query, as stand-in elements in document order;
// empty with a note when an evaluator fails.
std::vector<Match> sorted(const Subject &s, std::vector<Match> matches) {
  return s.mirror->inDocumentOrder(std::move(matches));
}
std::vector<Match> asMatches(const std::vector<F_ObjHandleT> &elements) {
  std::vector<Match> out;
  for (F_ObjHandleT e : elements) out.push_back({e, -1});
  return out;
}

bool skipsOthers(const Subject &s, const Query &q) {
  return q.othersQuadratic && s.elements > kOthersQuadraticLimit;
}
bool skipsCalls(const Subject &s, const Query &q) {
  return q.callsQuadratic && s.elements > kOthersQuadraticLimit;
}

// Whether every evaluator finds the same nodes; a note naming those that differ.
std::string compareNodes(const Subject &s, const Query &q) {
  auto pass = hb::xpathdiff::engineMatchesInOnePass(s.doc, 0, q.text);
  auto engine = skipsCalls(s, q) ? pass : hb::xpathdiff::engineMatches(s.doc, 0, q.text);
  if (!engine || !pass) return "the engine does not evaluate in this build";
  auto reference = sorted(s, *engine);
  std::string note;
  auto check = [&](const char *who, const std::vector<Match> &found) {
    if (sorted(s, found) != reference) note += std::string(note.empty() ? "" : ", ") + who;
  };
  check("floor", asMatches(floorMatches(s.doc, q.floor)));
  if (*pass != *engine) note += std::string(note.empty() ? "" : ", ") + "one pass";
  if (skipsOthers(s, q)) return note.empty() ? "" : "differ from the engine: " + note;
  std::string error;
  auto libxml2 = s.mirror->evaluate(q.text, 0, error);
  if (libxml2)
    check("libxml2", *libxml2);
  else
    note += std::string(note.empty() ? "" : ", ") + "libxml2 (" + error + ")";
  std::vector<Match> pugi;
  for (const pugi::xpath_node &n : pugi::xpath_query(q.text).evaluate_node_set(s.pugi)) {
    auto tied = s.fromPugi.find(n.node());
    pugi.push_back({tied == s.fromPugi.end() ? 0 : tied->second, -1});
  }
  check("pugixml", pugi);
  return note.empty() ? "" : "differ from the engine: " + note;
}

// The engine one call per match, or (passRun) in one pass.
void engineRunBy(benchmark::State &state, const Subject *s, const Query *q, bool onePass) {
  size_t matches = 0;
  for (auto _ : state) {
    auto found = onePass ? hb::xpathdiff::engineMatchesInOnePass(s->doc, 0, q->text)
                         : hb::xpathdiff::engineMatches(s->doc, 0, q->text);
    if (!found) {
      state.SkipWithError("the engine does not evaluate in this build");
      break;
    }
    matches = found->size();
  }
  state.counters["matches"] = static_cast<double>(matches);
}
void engineRun(benchmark::State &state, const Subject *s, const Query *q) { engineRunBy(state, s, q, false); }
void passRun(benchmark::State &state, const Subject *s, const Query *q) { engineRunBy(state, s, q, true); }

void floorRun(benchmark::State &state, const Subject *s, const Query *q) {
  size_t matches = 0;
  for (auto _ : state) matches = floorMatches(s->doc, q->floor).size();
  state.counters["matches"] = static_cast<double>(matches);
}

void libxml2Run(benchmark::State &state, const Subject *s, const Query *q) {
  xmlXPathCompExprPtr compiled = xmlXPathCompile(reinterpret_cast<const xmlChar *>(q->text));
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

void pugixmlRun(benchmark::State &state, const Subject *s, const Query *q) {
  pugi::xpath_query compiled(q->text);
  size_t matches = 0;
  for (auto _ : state) matches = compiled.evaluate_node_set(s->pugi).size();
  state.counters["matches"] = static_cast<double>(matches);
}

std::map<std::string, std::string> &notes() {
  static std::map<std::string, std::string> all;  // "<document>/<query>": where the nodes differ
  return all;
}

// The console report, with each run's time per evaluation kept for the tables.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Row {
    std::map<std::string, double> ns;  // by evaluator
    std::vector<long> matches;         // each evaluator's count
  };
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      // Names are "XPath/<document>/<query>/<evaluator>".
      std::string name = run.benchmark_name();
      size_t cut = name.rfind('/');
      std::string key = name.substr(6, cut - 6);
      Row &row = rows_[key];
      if (order_.empty() || order_.back() != key) order_.push_back(key);
      if (run.error_occurred) continue;
      row.ns[name.substr(cut + 1)] = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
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
        "\n| document | query | matches | engine (us) | one pass (us) | floor (us) | libxml2 (us) | pugixml "
        "(us) | "
        "engine / floor | one pass / floor | engine / libxml2 | one pass / libxml2 | engine / pugixml "
        "|\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string &key : order_) {
      Row &r = rows_[key];
      std::string document = key.substr(0, key.find('/'));
      std::string query = key.substr(key.find('/') + 1);
      std::printf(
          "| %s | `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", document.c_str(),
          query.c_str(), matches(r.matches, notes()[key]).c_str(), time(at(r, "engine")).c_str(),
          time(at(r, "pass")).c_str(), time(at(r, "floor")).c_str(), time(at(r, "libxml2")).c_str(),
          time(at(r, "pugixml")).c_str(), ratio(at(r, "engine"), at(r, "floor")).c_str(),
          ratio(at(r, "pass"), at(r, "floor")).c_str(), ratio(at(r, "engine"), at(r, "libxml2")).c_str(),
          ratio(at(r, "pass"), at(r, "libxml2")).c_str(), ratio(at(r, "engine"), at(r, "pugixml")).c_str());
    }
    // Growth from 10^4 to 10^5 elements: the time at 10^5 over the time at 10^4.
    std::printf(
        "\n| query | engine 10^5 / 10^4 | one pass | floor | libxml2 | pugixml "
        "|\n|---|---:|---:|---:|---:|---:|\n");
    for (const std::string &key : order_) {
      size_t dash = key.find("-100000/");
      if (dash == std::string::npos) continue;
      std::string family = key.substr(0, dash), query = key.substr(dash + 8);
      auto smaller = rows_.find(family + "-10000/" + query);
      if (smaller == rows_.end()) continue;
      Row &big = rows_[key];
      std::printf("| %s `%s` | %s | %s | %s | %s | %s |\n", family.c_str(), query.c_str(),
                  ratio(at(big, "engine"), at(smaller->second, "engine")).c_str(),
                  ratio(at(big, "pass"), at(smaller->second, "pass")).c_str(),
                  ratio(at(big, "floor"), at(smaller->second, "floor")).c_str(),
                  ratio(at(big, "libxml2"), at(smaller->second, "libxml2")).c_str(),
                  ratio(at(big, "pugixml"), at(smaller->second, "pugixml")).c_str());
    }
  }

 private:
  static double at(const Row &r, const char *who) {
    auto found = r.ns.find(who);
    return found == r.ns.end() ? -1 : found->second;
  }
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
  // The count of matches, or every evaluator's count when they disagree, and
  // the evaluators whose nodes differ from the engine's.
  static std::string matches(const std::vector<long> &counts, const std::string &note) {
    if (counts.empty()) return "-";
    std::string out = std::to_string(counts.front());
    if (std::any_of(counts.begin(), counts.end(), [&](long c) { return c != counts.front(); })) {
      out.clear();
      for (long c : counts) out += (out.empty() ? "" : " / ") + std::to_string(c);
      out += " (they differ)";
    }
    return note.empty() ? out : out + " (" + note + ")";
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

// Compare every evaluator's nodes, then register the four evaluators for every
// query of every document, side by side, and run them with the tables at the end.
int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const auto &subject : subjects()) {
    const Subject *s = subject.get();
    for (const Query *q : s->queries) {
      std::string key = s->name + "/" + q->text;
      notes()[key] = compareNodes(*s, *q);
      if (!notes()[key].empty()) std::fprintf(stderr, "%s: %s\n", key.c_str(), notes()[key].c_str());
      std::string base = "XPath/" + key + "/";
      if (!skipsCalls(*s, *q))
        benchmark::RegisterBenchmark((base + "engine").c_str(), engineRun, s, q)
            ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "pass").c_str(), passRun, s, q)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "floor").c_str(), floorRun, s, q)->Unit(benchmark::kMicrosecond);
      if (skipsOthers(*s, *q)) continue;
      benchmark::RegisterBenchmark((base + "libxml2").c_str(), libxml2Run, s, q)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "pugixml").c_str(), pugixmlRun, s, q)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  hb::xpathdiff::engineRelease();
  return 0;
}
