// The user's commands on generated documents of 10^3, 10^4 and 10^5 elements
// (untagged texts counted): find/paste over every occurrence of a word, one
// autoinsertion of a new section (alone, and with the pages after it read), a
// word count, collapsing and expanding the whole tree, Process Book over a
// book whose chapters hold that many elements between them, and saving as XML
// an element with that many attributes; and bramble-host playing scripts of that
// many user actions (typing and inserting as a chapter grows). A table at the
// end gives each command's time and its growth from 10^4 to 10^5 elements or
// actions (10 is linear). Book walks run over books of 250, 1,000 and 4,000
// chapters with one chapter open: Fix Table Bottom Rulings and Process Book,
// with a second table of their growth from 1,000 to 4,000 chapters (4 is
// linear).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_autoinsert.h"
#include "bk_expand.h"
#include "bk_processrun.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_findpaste.h"
#include "hb_lists.h"
#include "hb_passes.h"
#include "hb_strings.h"
#include "script.h"

namespace {

const int kSizes[] = {1000, 10000, 100000};
// The elements of each chapter of the Process Book runs' books.
const int kChapterElements = 100;

// The words paragraphs are made of; "cat" is the one find/paste replaces, in
// about one element of 20, and "dog" occurs only where a paste puts it.
const char *const kWords[] = {"alpha",   "beta",      "gamma", "delta", "the",   "of",    "structure", "text",
                              "element", "paragraph", "page",  "flow",  "frame", "table", "book"};

// A small generator of the same numbers on every run.
struct Numbers {
  uint32_t state = 12345;
  uint32_t next(uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  }
};

// The text of a paragraph: 6 to 20 words, with "cat" when `withCat`.
std::string sentence(Numbers &rng, bool withCat) {
  std::string out;
  uint32_t words = 6 + rng.next(15), cat = withCat ? rng.next(words) : words;
  for (uint32_t i = 0; i < words; ++i) {
    if (!out.empty()) out += ' ';
    out += i == cat ? "cat" : kWords[rng.next(sizeof kWords / sizeof *kWords)];
  }
  return out + ".";
}

// The element tree of a chapter of about `elements` elements: sections of a
// title and four paragraphs, one paragraph in three with an emphasis inside;
// with `tables` a table of one row of two cells after each title.
std::string chapterTree(Numbers &rng, int elements, bool tables) {
  std::string out = "<element tag=\"Chapter\">";
  int made = 1, sinceCat = 0;
  auto text = [&](std::string body) {
    ++made;
    return "<text>" + body + "</text>";
  };
  auto words = [&] {
    bool cat = (sinceCat += 3) >= 20;
    if (cat) sinceCat = 0;
    return sentence(rng, cat);
  };
  while (made < elements) {
    out += "<element tag=\"Section\"><element tag=\"Title\">" + text("Section " + std::to_string(made)) +
           "</element>";
    made += 2;
    if (tables) {
      out += "<element tag=\"Table\"><element tag=\"TableBody\"><element tag=\"Row\"><element tag=\"Cell\">" +
             text(kWords[rng.next(sizeof kWords / sizeof *kWords)]) + "</element><element tag=\"Cell\">" +
             text(words()) + "</element></element></element></element>";
      made += 5;
    }
    for (int p = 0; p < 4 && made < elements; ++p) {
      out += "<element tag=\"Para\">";
      ++made;
      if (rng.next(3) == 0) {
        out += text(words()) + "<element tag=\"Emph\">" + text("emphasised") + "</element>" + text(words());
        ++made;
      } else {
        out += text(words());
      }
      out += "</element>";
    }
    out += "</element>";
  }
  return out + "</element>";
}

// A chapter document; with `templates` its flow of autoinsertion templates holds
// a Section template (a title and a paragraph).
std::string chapterDocument(Numbers &rng, int elements, bool templates, bool tables = false) {
  std::string out =
      "<fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"Chapter\" type=\"1\"/><element-definition name=\"Section\" type=\"1\"/>"
      "<element-definition name=\"Title\" type=\"1\"/><element-definition name=\"Para\" type=\"1\"/>"
      "<element-definition name=\"Emph\" type=\"1\" text-range=\"yes\"/>"
      "<element-definition name=\"Templates\" type=\"1\"/><element-definition name=\"Frame\" type=\"6\"/>"
      "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"TableBody\" type=\"11\"/>"
      "<element-definition name=\"Row\" type=\"13\"/><element-definition name=\"Cell\" type=\"14\"/>"
      "</element-definitions><pages><page kind=\"reference\" name=\"Reference\"/><page "
      "kind=\"body\"/></pages>"
      "<flow name=\"A\" main=\"yes\">" +
      chapterTree(rng, elements, tables) + "</flow>";
  if (templates)
    out +=
        "<flow name=\"HB_AutoInsertions\" page=\"Reference\"><element tag=\"Templates\"><element "
        "tag=\"Frame\">"
        "<graphic kind=\"text-frame\"><element tag=\"Section\"><element tag=\"Title\"><text>New "
        "section</text>"
        "</element><element tag=\"Para\"><text>Its first paragraph.</text></element></element></graphic>"
        "</element></element></flow>";
  return out + "</fm-document>";
}

// A fresh session with its own files, and the documents a command runs on.
class Session {
 public:
  Session() {
    root_ = std::filesystem::temp_directory_path() / ("hb_commands_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "C");
  }
  ~Session() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Start afresh: every document closed, the files kept.
  void reset() {
    fdk::host::reset();
    fdk::host::setFileRoot(root_.string());
    fdk::host::transcript().clear();
    hb_BookCursorInit(1);
  }
  void write(const std::string &windowsPath, const std::string &bytes) {
    std::filesystem::path p = fdk::host::hostPath(windowsPath);
    std::filesystem::create_directories(p.parent_path());
    std::FILE *f = std::fopen(p.string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static F_ObjHandleT open(const std::string &path, bool visible = true) {
    F_PropValsT params = F_ApiGetOpenDefaultParams();
    params.val[F_ApiGetPropIndex(&params, FS_MakeVisible)].propVal.u.ival = visible ? 1 : 0;
    F_ObjHandleT doc = F_ApiOpen(path.c_str(), &params, nullptr);
    F_ApiDeallocatePropVals(&params);
    return doc;
  }

 private:
  std::filesystem::path root_;
};

Session &session() {
  static Session s;
  return s;
}

// A chapter of `elements` elements open on screen, with autoinsertion templates
// (and with `tables` a table in each section).
F_ObjHandleT openChapter(int elements, bool tables = false) {
  session().reset();
  Numbers rng;
  session().write("C:\\bench.fm", chapterDocument(rng, elements, true, tables));
  return Session::open("C:\\bench.fm");
}

F_ObjHandleT rootOf(F_ObjHandleT doc) {
  return F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
}

// Read where the first paragraph's successor lies: the host lays out what edits
// changed and puts the paragraphs into their pages.
void settle(F_ObjHandleT doc) {
  F_ObjHandleT first = F_ApiGetId(0, doc, FP_FirstPgfInDoc);
  benchmark::DoNotOptimize(F_ApiGetId(doc, F_ApiGetId(doc, first, FP_NextPgfInFlow), FP_InTextFrame));
}

// Read the text frame of the chapter's last paragraph: every page after an edit
// is placed again.
void settleToTheEnd(F_ObjHandleT doc) {
  F_ObjHandleT last = rootOf(doc);
  while (F_ObjHandleT c = F_ApiGetId(doc, last, FP_LastChildElement)) last = c;
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, last, FP_TextRange).beg.objId;
  benchmark::DoNotOptimize(F_ApiGetId(doc, pgf, FP_InTextFrame));
}

// Put a word on the clipboard: the content of a new paragraph at the end of the
// chapter, which goes again.
void copyWord(F_ObjHandleT doc, const char *word) {
  F_ElementLocT atEnd = {rootOf(doc), 0, 0};
  F_ObjHandleT para = F_ApiNewElement(doc, F_ApiGetNamedObject(doc, FO_ElementDef, "Para"), &atEnd);
  F_ElementLocT inside = {para, 0, 0};
  F_TextLocT at = F_ApiElementLocToTextLoc(doc, &inside);
  F_ApiAddText(doc, &at, word);
  hb_SelectElementRange(doc, para, hb_SELECT_CONTENTS);
  F_ApiCopy(doc, 0);
  hb_SelectElementRange(doc, para, hb_SELECT_ELEMENT);
  F_ApiClear(doc, 0);
  settle(doc);
}

// Find every "cat" and paste "dog" over it, then the other way round, in turn.
void findPasteIn(benchmark::State &state, bool tables) {
  F_ObjHandleT doc = openChapter(static_cast<int>(state.range(0)), tables);
  long pasted = 0, round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool forth = round++ % 2 == 0;
    copyWord(doc, forth ? "dog" : "cat");
    state.ResumeTiming();
    pasted = hb_FindAndPaste(doc, forth ? "cat" : "dog", 1);
    settle(doc);
  }
  state.counters["pastes"] = static_cast<double>(pasted);
}

void findPaste(benchmark::State &state) { findPasteIn(state, false); }
void findPasteTables(benchmark::State &state) { findPasteIn(state, true); }

// Insert a section in the middle of the chapter and fill it from its template;
// it goes again outside the timed part. With `toTheEnd` the pages after it are
// read too, which places them all again.
void autoInsertThen(benchmark::State &state, bool toTheEnd, bool tables = false) {
  F_ObjHandleT doc = openChapter(static_cast<int>(state.range(0)), tables);
  F_ObjHandleT root = rootOf(doc), middle = root;
  int sections = 0;
  for (F_ObjHandleT c = F_ApiGetId(doc, root, FP_FirstChildElement); c;
       c = F_ApiGetId(doc, c, FP_NextSiblingElement))
    ++sections;
  middle = F_ApiGetId(doc, root, FP_FirstChildElement);
  for (int i = 0; i < sections / 2; ++i) middle = F_ApiGetId(doc, middle, FP_NextSiblingElement);
  copyWord(doc, "clipboard");
  F_ObjHandleT section = F_ApiGetNamedObject(doc, FO_ElementDef, "Section");
  long filled = 0;
  for (auto _ : state) {
    F_ElementLocT before = {root, middle, 0};
    F_ObjHandleT made = F_ApiNewElement(doc, section, &before);
    filled += ApplyAutoInsertion(doc, made);
    settle(doc);
    if (toTheEnd) settleToTheEnd(doc);
    state.PauseTiming();
    hb_SelectElementRange(doc, made, hb_SELECT_ELEMENT);
    F_ApiClear(doc, 0);
    settle(doc);
    settleToTheEnd(doc);
    state.ResumeTiming();
  }
  state.counters["filled"] = static_cast<double>(filled) / static_cast<double>(state.iterations());
}

void autoInsert(benchmark::State &state) { autoInsertThen(state, false); }
void autoInsertToTheEnd(benchmark::State &state) { autoInsertThen(state, true); }
void autoInsertTables(benchmark::State &state) { autoInsertThen(state, false, true); }

void wordCount(benchmark::State &state) {
  F_ObjHandleT doc = openChapter(static_cast<int>(state.range(0)));
  long words = 0;
  for (auto _ : state) words = hb_CountWordsInDoc(doc);
  state.counters["words"] = static_cast<double>(words);
  long paragraphs = 0, pages = 0;
  for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p; p = F_ApiGetId(doc, p, FP_NextPgfInDoc))
    ++paragraphs;
  for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstBodyPageInDoc); p; p = F_ApiGetId(doc, p, FP_PageNext))
    ++pages;
  state.counters["paragraphs"] = static_cast<double>(paragraphs);
  state.counters["pages"] = static_cast<double>(pages);
}

// Collapse the whole tree, then expand it, in turn.
void expandCollapse(benchmark::State &state) {
  F_ObjHandleT doc = openChapter(static_cast<int>(state.range(0)));
  F_ObjHandleT root = rootOf(doc);
  long round = 0;
  for (auto _ : state)
    ExpandCollapse(round++ % 2 == 0 ? BK_COLLAPSE_WHOLE_TREE : BK_EXPAND_WHOLE_TREE, doc, root);
}

// Save as XML a document whose one element holds that many attributes.
void saveXmlAttributes(benchmark::State &state) {
  session().reset();
  std::string xml = "<R";
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
    xml += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
  session().write("C:\\attributes.xml", xml + ">text</R>");
  F_ObjHandleT doc = Session::open("C:\\attributes.xml");
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = FV_SaveFmtXml;
  for (auto _ : state) benchmark::DoNotOptimize(F_ApiSave(doc, "C:\\saved.xml", &params, nullptr));
  F_ApiDeallocatePropVals(&params);
}

// The chapter the host-script rows edit: a title and two paragraphs.
const char kSmallChapter[] =
    "<fm-document version=\"1\"><element-definitions><element-definition name=\"Chapter\" type=\"1\"/>"
    "<element-definition name=\"Title\" type=\"1\"/><element-definition name=\"Para\" type=\"1\"/>"
    "</element-definitions><pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">"
    "<element tag=\"Chapter\"><element tag=\"Title\"><text>Growing</text></element><element "
    "tag=\"Para\"><text>Start of the chapter.</text></element><element tag=\"Para\"><text>Its "
    "end.</text></element></element></flow></fm-document>";

// Play a script of that many user actions on the small chapter with the
// plug-in started, as bramble-host plays it, and save the chapter at the end
// (which places every page). `action(i, lines)` adds the lines of action i; an
// action may take more than one line.
void hostScript(benchmark::State &state, void (*action)(int, std::vector<hbhost::ScriptLine> &)) {
  std::vector<hbhost::ScriptLine> lines;
  auto line = [&](std::string verb, std::string rest) {
    lines.push_back({static_cast<int>(lines.size()) + 1, std::move(verb), std::move(rest)});
  };
  line("open", "C:\\grow.fm");
  for (int i = 0; i < static_cast<int>(state.range(0));) {
    size_t before = lines.size();
    action(i, lines);
    i += static_cast<int>(lines.size() - before);
  }
  line("save", "");
  int status = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session().reset();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    session().write("C:\\grow.fm", kSmallChapter);
    F_ApiClientInit();
    fdk::host::initialize(FA_Init_First);
    state.ResumeTiming();
    status = hbhost::playScript(lines);
  }
  if (status != 0) state.SkipWithError("the script did not run to its end");
}

// A paragraph after the first every four actions: select, insert, type twice.
void hostGrow(benchmark::State &state) {
  hostScript(state, [](int i, std::vector<hbhost::ScriptLine> &out) {
    for (auto [verb, rest] : std::initializer_list<std::pair<std::string, std::string>>{
             {"select", "after /Chapter/Para"},
             {"insert", "Para"},
             {"type",
              "Words of paragraph " + std::to_string(i / 4) + " that run on for a line or two, é and ü."},
             {"type", "More."}})
      out.push_back({static_cast<int>(out.size()) + 1, verb, rest});
  });
}

// Typing into the middle of one paragraph, the insertion point following.
void hostType(benchmark::State &state) {
  hostScript(state, [](int i, std::vector<hbhost::ScriptLine> &out) {
    if (i == 0) out.push_back({static_cast<int>(out.size()) + 1, "select", "text /Chapter/Para 5"});
    out.push_back({static_cast<int>(out.size()) + 1, "type", "aé"});
  });
}

// An element at the start of the chapter every two actions: select, insert.
void hostInsert(benchmark::State &state) {
  hostScript(state, [](int, std::vector<hbhost::ScriptLine> &out) {
    out.push_back({static_cast<int>(out.size()) + 1, "select", "before /Chapter/Para"});
    out.push_back({static_cast<int>(out.size()) + 1, "insert", "Para"});
  });
}

// Run Process Book over the book of that many chapters, as often as the
// benchmark asks: each chapter opened when closed, its numbering updated, and
// what the run opened closed again.
void runProcessBook(benchmark::State &state, F_ObjHandleT book, int chapters) {
  ProcessBookParmsT &p = gProcessBookParms;
  p.doBookUpdate = 1;
  p.updateNumbering = 1;
  p.openClosedFiles = 1;
  p.closeOpenedFiles = 1;
  long ok = 0;
  for (auto _ : state) ok += RunProcessBook(book, 0, nullptr);
  state.counters["chapters"] = chapters;
  state.counters["ok"] = static_cast<double>(ok) / static_cast<double>(state.iterations());
}

// Process Book over a closed book of chapters of kChapterElements elements each:
// every chapter opened, pre-processed, its numbering updated and closed again.
void processBook(benchmark::State &state) {
  const int chapters = static_cast<int>(state.range(0)) / kChapterElements;
  session().reset();
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  F_ApiClientInit();
  std::string book = "<fm-book version=\"1\">";
  Numbers rng;
  for (int i = 0; i < chapters; ++i) {
    std::string name = "ch" + std::to_string(i) + ".fm";
    session().write("C:\\Book\\" + name, chapterDocument(rng, kChapterElements, false));
    book += "<component type=\"file\" path=\"" + name + "\"/>";
  }
  session().write("C:\\Book\\bench.book", book + "</fm-book>");
  runProcessBook(state, Session::open("C:\\Book\\bench.book"), chapters);
}

// The chapter counts of the book-walk rows.
const int kChapterCounts[] = {250, 1000, 4000};

// A book of that many small chapters in C:\Walk (each a title and a
// paragraph), none open; the book open.
F_ObjHandleT openWalkBook(int chapters) {
  session().reset();
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  F_ApiClientInit();
  Numbers rng;
  const std::string chapter = chapterDocument(rng, 4, false);
  std::string book = "<fm-book version=\"1\">";
  for (int i = 0; i < chapters; ++i) {
    std::string name = "ch" + std::to_string(i) + ".fm";
    session().write("C:\\Walk\\" + name, chapter);
    book += "<component type=\"file\" path=\"" + name + "\"/>";
  }
  session().write("C:\\Walk\\walk.book", book + "</fm-book>");
  return Session::open("C:\\Walk\\walk.book");
}

// Fix Table Bottom Rulings over the book with its first chapter open: the walk
// passes every closed chapter once.
void fixTableBottomsBook(benchmark::State &state) {
  const int chapters = static_cast<int>(state.range(0));
  F_ObjHandleT book = openWalkBook(chapters);
  Session::open("C:\\Walk\\ch0.fm");
  for (auto _ : state) FixTableBottomRulings(book, 0, 0);
  state.counters["chapters"] = chapters;
}

// Fix Table Bottom Rulings over the book with every chapter open (off screen):
// each step of the walk looks its chapter up among all the open documents.
void fixTableBottomsAllOpen(benchmark::State &state) {
  const int chapters = static_cast<int>(state.range(0));
  F_ObjHandleT book = openWalkBook(chapters);
  for (int i = 0; i < chapters; ++i) Session::open("C:\\Walk\\ch" + std::to_string(i) + ".fm", false);
  for (auto _ : state) FixTableBottomRulings(book, 0, 0);
  state.counters["chapters"] = chapters;
}

// Process Book over the book with its first chapter open: every other chapter
// opened, its numbering updated and closed again.
void processBookChapters(benchmark::State &state) {
  const int chapters = static_cast<int>(state.range(0));
  F_ObjHandleT book = openWalkBook(chapters);
  Session::open("C:\\Walk\\ch0.fm");
  runProcessBook(state, book, chapters);
}

// Collapse Whole Tree from the book window over the book with every chapter
// selected and three of them (the first, the middle and the last) open off
// screen: the walk over the selection passes every component.
void collapseWholeTreeBook(benchmark::State &state) {
  const int chapters = static_cast<int>(state.range(0));
  F_ObjHandleT book = openWalkBook(chapters);
  for (int i : {0, chapters / 2, chapters - 1})
    Session::open("C:\\Walk\\ch" + std::to_string(i) + ".fm", false);
  for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
       c = F_ApiGetId(book, c, FP_NextComponentInBookOrder))
    F_ApiSetInt(book, c, FP_ComponentIsSelected, 1);
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  for (auto _ : state) ExpandCollapse(BK_COLLAPSE_WHOLE_TREE, 0, 0);
  state.counters["chapters"] = chapters;
}

// The console report, and a table of each command's time per run (the lowest
// of the repetitions, wall clock and processor) and its growth.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
      // Names are "<command>/<elements>/real_time".
      std::string name = run.benchmark_name();
      size_t cut = name.find('/');
      std::string command = name.substr(0, cut);
      if (times_.find(command) == times_.end()) order_.push_back(command);
      auto kept = times_[command].try_emplace(std::stoi(name.substr(cut + 1)), Times{1e300, 1e300}).first;
      kept->second.wall = std::min(kept->second.wall, run.GetAdjustedRealTime() / unitsPerMs(run.time_unit));
      kept->second.cpu = std::min(kept->second.cpu, run.GetAdjustedCPUTime() / unitsPerMs(run.time_unit));
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| command | 10^3 (ms) | 10^4 (ms) | 10^5 (ms) | growth 10^4 -> 10^5 | processor 10^4 (ms) | "
        "processor 10^5 (ms) | processor growth |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string &command : order_) {
      if (chapterRows_.count(command)) continue;
      auto &t = times_[command];
      auto at = [&](int n, double Times::*which) { return t.count(n) ? t[n].*which : -1.0; };
      auto growth = [&](double Times::*which) {
        return at(10000, which) > 0 && at(100000, which) > 0 ? number(at(100000, which) / at(10000, which))
                                                             : std::string("-");
      };
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", command.c_str(),
                  number(at(1000, &Times::wall)).c_str(), number(at(10000, &Times::wall)).c_str(),
                  number(at(100000, &Times::wall)).c_str(), growth(&Times::wall).c_str(),
                  number(at(10000, &Times::cpu)).c_str(), number(at(100000, &Times::cpu)).c_str(),
                  growth(&Times::cpu).c_str());
    }
    std::printf(
        "\n| book walk | 250 chapters (ms) | 1,000 (ms) | 4,000 (ms) | growth 1,000 -> 4,000 |\n"
        "|---|---:|---:|---:|---:|\n");
    for (const std::string &command : order_) {
      if (!chapterRows_.count(command)) continue;
      auto &t = times_[command];
      auto at = [&](int n) { return t.count(n) ? t[n].wall : -1.0; };
      std::printf("| %s | %s | %s | %s | %s |\n", command.c_str(), number(at(250)).c_str(),
                  number(at(1000)).c_str(), number(at(4000)).c_str(),
                  at(1000) > 0 && at(4000) > 0 ? number(at(4000) / at(1000)).c_str() : "-");
    }
  }
  // The commands whose rows count chapters, not elements.
  void chapterRows(std::set<std::string> names) { chapterRows_ = std::move(names); }

 private:
  static double unitsPerMs(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e-3;
      case benchmark::kMillisecond:
        return 1;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1e6;
    }
  }
  static std::string number(double v) {
    if (v < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, v < 10 ? "%.2f" : "%.1f", v);
    return text;
  }
  struct Times {
    double wall, cpu;
  };
  std::map<std::string, std::map<int, Times>> times_;
  std::vector<std::string> order_;
  std::set<std::string> chapterRows_;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (auto [name, run] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
           {"FindPaste", findPaste},
           {"FindPasteTables", findPasteTables},
           {"AutoInsert", autoInsert},
           {"AutoInsertToTheEnd", autoInsertToTheEnd},
           {"AutoInsertTables", autoInsertTables},
           {"WordCount", wordCount},
           {"ExpandCollapse", expandCollapse},
           {"ProcessBook", processBook},
           {"SaveXmlAttributes", saveXmlAttributes}})
    for (int n : kSizes)
      benchmark::RegisterBenchmark(name, run)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  // The host-script rows count user actions; 12500 and 50000 too.
  for (auto [name, run] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
           {"HostGrow", hostGrow}, {"HostType", hostType}, {"HostInsert", hostInsert}})
    for (int n : {1000, 10000, 12500, 50000, 100000})
      benchmark::RegisterBenchmark(name, run)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  // The book walks count chapters.
  for (auto [name, run] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
           {"FixTableBottomsBook", fixTableBottomsBook},
           {"ProcessBookChapters", processBookChapters},
           {"CollapseWholeTreeBook", collapseWholeTreeBook},
           {"FixTableBottomsAllOpen", fixTableBottomsAllOpen}})
    for (int n : kChapterCounts)
      benchmark::RegisterBenchmark(name, run)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  GrowthReporter reporter;
  reporter.chapterRows(
      {"FixTableBottomsBook", "ProcessBookChapters", "CollapseWholeTreeBook", "FixTableBottomsAllOpen"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
