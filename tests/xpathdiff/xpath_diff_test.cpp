// The XPath engine against libxml2's XPath 1.0, where the two are meant to
// agree: stand-in documents (generated from seeds, and libxml2's own test
// documents) exported as XML, the same expression evaluated by both, the node
// sets compared. Where the engine deliberately answers otherwise, each
// difference has a test of its own that states both answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docgen.h"
#include "engine_adapter.h"
#include "host_fixture.h"
#include "xml_mirror.h"

namespace {

using hb::xpathdiff::engineAvailable;
using hb::xpathdiff::engineCompile;
using hb::xpathdiff::engineMatches;
using hb::xpathdiff::Match;
using hb::xpathdiff::XmlMirror;

constexpr int kFirstErrorCode = 50099;

// Where an expression is evaluated from.
enum class From {
  Document,  // no context element: an absolute path
  Root,      // the highest-level element
  EverySec,  // each sec element in turn (the engine restarts for each)
};

struct Query {
  const char *construct;
  const char *expression;
  From from = From::Document;
};

// The constructs the engine shares with XPath 1.0, each with expressions over
// the generated documents (docgen.h: doc > sec > title, para, list > item,
// note, fig; attributes id, role, n; no attribute is declared, so every
// attribute an element lists has a value). What keeps each inside:
// - child, self, parent, ancestor and the sibling axes, with positions: the
//   engine counts along these axes as XPath does (the nearest first on the
//   reverse ones), except that ancestor-or-self counts from the parent, so
//   only last() is compared there;
// - "//" at the start, and mid-path between steps whose tests no element passes
//   both of (the engine includes the context there);
// - descendant without positions; preceding and following from a child of the
//   highest-level element, where "up to the parent" is the whole document;
// - [n], position() and last() on child steps and on "//x" (the engine counts
//   among the parent's children that pass the test, as XPath does for "//x",
//   which is "/descendant-or-self::node()/child::x"), each the first predicate
//   of its step;
// - attribute tests and values compared with literals that are plain words or
//   decimal numbers written without leading zeros (never empty);
// - values of elements that are one paragraph of short text (title, code,
//   para), so the first paragraph is the whole string-value;
// - contains() and starts-with() over one node and a non-empty literal;
// - not() of a path; and, or (not mixed on one step); nested predicates.
const Query kSubset[] = {
    {"child", "/doc"},
    {"child", "/doc/sec"},
    {"child", "/doc/sec/title"},
    {"child, wildcard", "/*/sec/*"},
    {"child, text()", "/doc/sec/para/text()"},
    {"child, node()", "/doc/sec/node()"},
    {"child, relative", "sec/title", From::Root},
    {"child, relative", "para", From::EverySec},
    {"child, relative wildcard", "*", From::EverySec},
    {"child, relative path", "list/item/para", From::EverySec},
    {"self", "//para/self::para"},
    {"self, wildcard", "//*/self::title"},
    {"self, abbreviated", ".", From::EverySec},
    {"parent, abbreviated", "//emph/.."},
    {"parent", "//title/parent::sec"},
    {"parent, relative", "..", From::EverySec},
    {"descendant, leading //", "//para"},
    {"descendant, leading //, wildcard", "//*"},
    {"descendant, leading //, text()", "//text()"},
    {"descendant, leading //, node()", "//node()"},
    {"descendant, mid-path //", "/doc//title"},
    {"descendant, mid-path //", "//sec//code"},
    {"descendant", "/descendant::code"},
    {"descendant, relative", "descendant::para", From::EverySec},
    {"descendant-or-self", "descendant-or-self::sec", From::EverySec},
    {"ancestor", "//emph/ancestor::sec"},
    {"ancestor", "//item/ancestor::list"},
    {"ancestor, position", "//emph/ancestor::*[1]"},
    {"ancestor, last()", "//emph/ancestor::sec[last()]"},
    {"ancestor-or-self", "//code/ancestor-or-self::*"},
    {"ancestor-or-self, last()", "//code/ancestor-or-self::*[last()]"},
    {"following-sibling", "//title/following-sibling::para"},
    {"following-sibling, position", "//item/following-sibling::item[1]"},
    {"following-sibling, last()", "//list/item[1]/following-sibling::*[last()]"},
    {"preceding-sibling", "//para/preceding-sibling::title"},
    {"preceding-sibling, position", "//item/preceding-sibling::item[1]"},
    {"preceding-sibling, last()", "//para/preceding-sibling::*[last()]"},
    {"preceding, from a child of the highest-level element", "/doc/sec[2]/preceding::title"},
    {"preceding, from a child of the highest-level element", "/doc/sec[3]/preceding::*"},
    {"following, from a child of the highest-level element", "/doc/sec[1]/following::para"},
    {"position, integer", "//para[1]"},
    {"position, integer", "//para[2]"},
    {"position, integer", "/doc/sec[3]"},
    {"position, relative", "para[1]", From::EverySec},
    {"position, last()", "//item[last()]"},
    {"position of the highest-level element", "/*[1]"},
    {"position, last() of the highest-level element", "/*[last()]"},
    {"position, last()", "//sec[last()]"},
    {"position()", "//para[position()=2]"},
    {"position(), comparison", "//sec/para[position()<3]"},
    {"position(), comparison", "//list/item[position()>1]"},
    {"position() = last()", "//list/item[position()=last()]"},
    {"attribute, exists", "//para[@role]"},
    {"attribute, =", "//para[@role='intro']"},
    {"attribute, =, double quotes", "//*[@id=\"e17\"]"},
    {"attribute, !=", "//para[@role!='body']"},
    {"attribute, > integer", "//sec[@n>3]"},
    {"attribute, >= integer", "//sec[@n>=10]"},
    {"attribute, <= integer", "//item[@n<=5]"},
    {"attribute, = integer", "//*[@n=7]"},
    {"attribute, = quoted integer", "//*[@n='7']"},
    {"attribute step", "//para/@role"},
    {"attribute step", "//fig/@href"},
    {"attribute step, wildcard", "//sec/@*"},
    {"element value, =", "//sec[title='Overview']"},
    {"element value, !=", "//sec[title!='Overview']"},
    {"element value, self", "//title[.='Summary']"},
    {"element value, self", "//code[.='alpha']"},
    {"contains()", "//title[contains(., 'view')]"},
    {"contains()", "//sec[contains(title, 'e')]"},
    {"contains(), attribute", "//para[contains(@role, 'o')]"},
    {"starts-with()", "//sec[starts-with(title, 'Get')]"},
    {"not(), path", "//sec[not(note)]"},
    {"not(), attribute", "//para[not(@role)]"},
    {"not(), path", "//item[not(@n)]"},
    {"and", "//para[@role='intro' and @n>2]"},
    {"and, paths", "//sec[title and para]"},
    {"and, mixed", "//para[@n<5 and emph]"},
    {"or", "//para[@role='intro' or @role='aside']"},
    {"or, paths", "//sec[note or list]"},
    {"path = path", "//sec[@n = para/@n]"},
    {"path = path, upwards", "//item[@n = ../../@n]"},
    {"nested predicates", "//sec[para[@role='intro']]"},
    {"nested predicates", "//list[item[@n>10]]"},
    {"nested predicates", "//sec[list[item[para[emph]]]]"},
    {"two predicates", "//para[@role][@n]"},
};

// A corpus row that the engine's rules leave out, and why.
struct LeftOut {
  const char *document;
  const char *expression;
  const char *reason;
};

const char *const kStepAfterAttribute = "a step after an attribute step does not compile (50130)";
const char *const kPeriodAfterSlashes = "\".\" after \"//\" does not compile (50132)";

const LeftOut kCorpusLeftOut[] = {
    {"chapters", "//p[100000000000000000000]",
     "a number beyond 32 bits is no integer to the engine but a name: [n] tests for a child element of that "
     "name, not a position (neither finds anything here)"},
    {"chapters", "/child::EXAMPLE/child::chapter[1]/image/preceding::*",
     "preceding stops at the context's parent: the engine gives title and p, not head and its title"},
    {"chapters", "/child::EXAMPLE/child::chapter[1]/image/following::*",
     "following stops at the context's parent: the engine gives the last p of chapter 1 only"},
    {"nodes", "/.", "the document node is no element: the engine has no match for it"},
    {"nodes", "//.", kPeriodAfterSlashes},
    {"nodes", "/root//.", kPeriodAfterSlashes},
    {"nodes", "//.//./././/.", kPeriodAfterSlashes},
    {"nodes", "/root//././/bar//.", kPeriodAfterSlashes},
    {"simple", "/child::EXAMPLE/attribute::prop1/self::node()", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop1/self::*", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop1/descendant-or-self::node()", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop1/descendant-or-self::*", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop1/ancestor-or-self::node()", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop1/ancestor-or-self::*", kStepAfterAttribute},
    {"simple", "/child::EXAMPLE/attribute::prop2/preceding::text()", kStepAfterAttribute},
    {"str", "//p[.='abc']",
     "an element's value is the text of its first paragraph, and nested p elements make paragraphs of their "
     "own"},
};

// Rows kept whose count on the stand-in's export is not libxml2's upstream
// count: the import drops whitespace-only text between elements, so the head
// element holds its title alone.
struct CountOnExport {
  const char *document;
  const char *expression;
  int count;
};
const CountOnExport kWhitespaceCounts[] = {
    {"chapters", "/child::EXAMPLE/child::head/node()", 1},
    {"simple", "/child::EXAMPLE/child::head/node()", 1},
};

struct CorpusRow {
  std::string document;  // the name of the file below docs/, without ".xml"
  std::string expression;
  int count = 0;  // libxml2's upstream count
};

std::vector<CorpusRow> corpusRows() {
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/libxml2-xpath/subset-expected.tsv");
  std::vector<CorpusRow> rows;
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (fields.size() < 4) continue;
    rows.push_back({fields[0].substr(fields[0].rfind('/') + 1), fields[2], std::stoi(fields[3])});
  }
  return rows;
}

bool leftOut(const CorpusRow &row) {
  return std::any_of(std::begin(kCorpusLeftOut), std::end(kCorpusLeftOut), [&](const LeftOut &l) {
    return row.document == l.document && row.expression == l.expression;
  });
}

int countOnExport(const CorpusRow &row) {
  for (const CountOnExport &c : kWhitespaceCounts)
    if (row.document == c.document && row.expression == c.expression) return c.count;
  return row.count;
}

std::string fixture(const std::string &name) {
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/libxml2-xpath/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class XPathDiff : public HostTest {
 protected:
  void TearDown() override {
    hb::xpathdiff::engineRelease();
    HostTest::TearDown();
  }

  // Open a document given as text: XML is imported, the stand-in's own format read.
  F_ObjHandleT openText(const std::string &text) {
    bool own = text.rfind("<fm-document", 0) == 0;
    std::string path = "C:\\doc" + std::to_string(++opened_) + (own ? ".fm" : ".xml");
    writeFile(path, text);
    F_ObjHandleT doc = openFile(path.c_str());
    const auto &lines = fdk::host::transcript().lines();
    EXPECT_NE(doc, 0u) << (lines.empty() ? "" : lines.back());
    return doc;
  }

  std::unique_ptr<XmlMirror> mirrorOf(F_ObjHandleT doc) {
    std::string error;
    auto mirror = XmlMirror::of(doc, error);
    EXPECT_TRUE(mirror) << error;
    return mirror;
  }

  // The contexts a query is evaluated from.
  static std::vector<F_ObjHandleT> contexts(const XmlMirror &mirror, From from) {
    if (from == From::Document) return {0};
    if (from == From::Root) return {mirror.elements().front()};
    std::vector<F_ObjHandleT> out;
    for (F_ObjHandleT e : mirror.elements())
      if (mirror.describe(Match{e, -1}).rfind("sec#", 0) == 0) out.push_back(e);
    return out;
  }

  // libxml2's node set, described.
  std::string libxml2(const XmlMirror &mirror, const std::string &expression, F_ObjHandleT context = 0) {
    std::string error;
    auto matches = mirror.evaluate(expression, context, error);
    EXPECT_TRUE(matches) << error;
    return matches ? mirror.describe(*matches) : "(" + error + ")";
  }

  // The engine's matches, described in document order, each once; "(no
  // compilation)" when the expression does not compile. Taken one call at a
  // time and in one pass, the matches are the same and in the same order.
  std::string engine(const XmlMirror &mirror, F_ObjHandleT doc, const std::string &expression,
                     F_ObjHandleT context = 0) {
    auto matches = engineMatches(doc, context, expression);
    if (!matches) return "(no compilation)";
    EXPECT_EQ(hb::xpathdiff::engineMatchesInOnePass(doc, context, expression), matches)
        << expression << ": one pass differs from one call per match";
    auto ordered = mirror.inDocumentOrder(*matches);
    std::vector<Match> once;
    for (const Match &m : ordered)
      if (std::find(once.begin(), once.end(), m) == once.end()) once.push_back(m);
    EXPECT_EQ(once.size(), ordered.size()) << expression << ": the engine returned a match twice";
    return mirror.describe(once);
  }

  // A deliberate difference: on `document`, libxml2 gives `xpath1` and the
  // engine `ours` (both described as XmlMirror::describe does; "error N" when the
  // engine refuses the expression with code N, which is checked in every build).
  struct Difference {
    const char *document;
    const char *expression;
    const char *xpath1;
    const char *ours;
  };
  void expectDifferences(const std::vector<Difference> &cases) {
    bool engineChecked = true;
    for (const Difference &d : cases) {
      SCOPED_TRACE(d.expression);
      F_ObjHandleT doc = openText(d.document);
      auto mirror = mirrorOf(doc);
      if (!mirror) continue;
      EXPECT_EQ(libxml2(*mirror, d.expression), d.xpath1);
      std::string ours = d.ours;
      EXPECT_NE(ours, d.xpath1) << "no difference";
      int sequence = engineCompile(d.expression);
      if (ours.rfind("error ", 0) == 0) {
        EXPECT_EQ(sequence, std::stoi(ours.substr(6)));
      } else {
        EXPECT_TRUE(sequence > 0 && sequence < kFirstErrorCode) << "compiles to " << sequence;
        if (engineAvailable()) {
          EXPECT_EQ(engine(*mirror, doc, d.expression), ours);
        } else {
          engineChecked = false;
        }
      }
      F_ApiClose(doc, FF_CLOSE_MODIFIED);
    }
    if (!engineChecked)
      GTEST_SKIP() << "the engine does not evaluate in this build: libxml2's side checked only";
  }

 private:
  int opened_ = 0;
};

// ---------------------------------------------------------------- the shared subset

TEST_F(XPathDiff, SubsetExpressionsCompile) {
  for (const Query &q : kSubset) {
    SCOPED_TRACE(q.expression);
    int sequence = engineCompile(q.expression);
    EXPECT_TRUE(sequence > 0 && sequence < kFirstErrorCode) << "compiles to " << sequence;
  }
}

constexpr uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6};
constexpr int kGeneratedSize = 400;

// The generated documents come back from the stand-in's export node for node,
// libxml2 answers every query of the subset with stand-in elements, and each
// query finds something in some document (so the documents exercise it).
TEST_F(XPathDiff, GeneratedDocumentsReachLibxml2ThroughTheExport) {
  std::set<std::string> found;
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string xml = hb::xpathdiff::generatedDocument(seed, kGeneratedSize);
    F_ObjHandleT doc = openText(xml);
    auto mirror = mirrorOf(doc);
    ASSERT_TRUE(mirror);
    EXPECT_GE(mirror->elements().size(), static_cast<size_t>(kGeneratedSize));
    EXPECT_LE(mirror->elements().size(), static_cast<size_t>(kGeneratedSize) + 10);
    EXPECT_EQ(mirror->xml().find("> <"), std::string::npos);
    for (const Query &q : kSubset) {
      for (F_ObjHandleT context : contexts(*mirror, q.from)) {
        std::string error;
        auto matches = mirror->evaluate(q.expression, context, error);
        ASSERT_TRUE(matches) << q.expression << ": " << error;
        if (!matches->empty()) found.insert(q.expression);
      }
    }
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
  for (const Query &q : kSubset) EXPECT_TRUE(found.count(q.expression)) << q.expression << " never matched";
}

TEST_F(XPathDiff, EngineAgreesWithLibxml2OnGeneratedDocuments) {
  if (!engineAvailable()) GTEST_SKIP() << "the engine does not evaluate in this build";
  for (uint32_t seed : kSeeds) {
    F_ObjHandleT doc = openText(hb::xpathdiff::generatedDocument(seed, kGeneratedSize));
    auto mirror = mirrorOf(doc);
    ASSERT_TRUE(mirror);
    for (const Query &q : kSubset) {
      for (F_ObjHandleT context : contexts(*mirror, q.from)) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + q.construct + ": " + q.expression + " from " +
                     (context ? mirror->describe(Match{context, -1}) : "the document"));
        EXPECT_EQ(engine(*mirror, doc, q.expression, context), libxml2(*mirror, q.expression, context));
      }
    }
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// ---------------------------------------------------------------- libxml2's corpus

// Every row of the corpus is either kept or left out with its reason, and the
// lists name no row the corpus does not have.
TEST_F(XPathDiff, CorpusRowsAreKeptOrLeftOutWithAReason) {
  auto rows = corpusRows();
  ASSERT_EQ(rows.size(), 56u);
  for (const LeftOut &l : kCorpusLeftOut) {
    SCOPED_TRACE(l.expression);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const CorpusRow &r) {
      return r.document == l.document && r.expression == l.expression;
    }));
  }
  for (const CountOnExport &c : kWhitespaceCounts) {
    SCOPED_TRACE(c.expression);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const CorpusRow &r) {
      return r.document == c.document && r.expression == c.expression && !leftOut(r);
    }));
  }
}

// The kept rows on the stand-in's export of each corpus document give libxml2
// the upstream counts (or the count without whitespace-only text), from the
// highest-level element as upstream evaluates them; and the engine compiles them.
TEST_F(XPathDiff, CorpusDocumentsReachLibxml2ThroughTheExport) {
  for (const CorpusRow &row : corpusRows()) {
    if (leftOut(row)) continue;
    SCOPED_TRACE(row.document + ": " + row.expression);
    F_ObjHandleT doc = openText(fixture("docs/" + row.document + ".xml"));
    auto mirror = mirrorOf(doc);
    ASSERT_TRUE(mirror);
    std::string error;
    auto matches = mirror->evaluate(row.expression, mirror->elements().front(), error);
    ASSERT_TRUE(matches) << error;
    EXPECT_EQ(static_cast<int>(matches->size()), countOnExport(row)) << mirror->describe(*matches);
    int sequence = engineCompile(row.expression);
    EXPECT_TRUE(sequence > 0 && sequence < kFirstErrorCode) << "compiles to " << sequence;
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(XPathDiff, EngineAgreesWithLibxml2OnTheCorpus) {
  if (!engineAvailable()) GTEST_SKIP() << "the engine does not evaluate in this build";
  for (const CorpusRow &row : corpusRows()) {
    if (leftOut(row)) continue;
    SCOPED_TRACE(row.document + ": " + row.expression);
    F_ObjHandleT doc = openText(fixture("docs/" + row.document + ".xml"));
    auto mirror = mirrorOf(doc);
    ASSERT_TRUE(mirror);
    F_ObjHandleT root = mirror->elements().front();
    EXPECT_EQ(engine(*mirror, doc, row.expression, root), libxml2(*mirror, row.expression, root));
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// ---------------------------------------------------------------- prefixed names

// Queries over fixtures/prefixed.xml, whose elements and attributes carry
// namespace prefixes (xi:, xlink:, xml:); the stand-in keeps the prefixed names,
// libxml2 the prefix beside the local name. The declarations themselves are
// attributes to the stand-in and none to XPath, so no query lists the
// attributes of the element that declares them.
const char *const kPrefixedQueries[] = {
    "//xi:include",
    "/book/chapter/xi:include[2]",
    "//xi:include/xi:fallback/para",
    "//xi:fallback/ancestor::chapter",
    "//title/following-sibling::*[1]",
    "//xi:include[@href='b.xml']",
    "//xi:include/@href",
    "//xi:include/@*",
    "//*[@xlink:href]",
    "//link/@xlink:href",
    "//para[@xlink:href='#two' and @xlink:type='simple']",
    "//chapter[@xml:lang='de']/title",
    "//chapter/@xml:lang",
    "//chapter[@xml:lang!='en']/xi:include",
};

TEST_F(XPathDiff, PrefixedNamesAgree) {
  F_ObjHandleT doc = openText(fixture("../prefixed.xml"));
  auto mirror = mirrorOf(doc);
  ASSERT_TRUE(mirror);
  for (const char *expression : kPrefixedQueries) {
    SCOPED_TRACE(expression);
    std::string error;
    auto matches = mirror->evaluate(expression, 0, error);
    ASSERT_TRUE(matches) << error;
    EXPECT_FALSE(matches->empty());
    int sequence = engineCompile(expression);
    EXPECT_TRUE(sequence > 0 && sequence < kFirstErrorCode) << "compiles to " << sequence;
    if (engineAvailable()) {
      EXPECT_EQ(engine(*mirror, doc, expression), mirror->describe(*matches));
    }
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// ---------------------------------------------------------------- deliberate differences

TEST_F(XPathDiff, PrecedingAndFollowingStopAtTheContextsParent) {
  expectDifferences({
      {"<r><a><x/></a><b><y/><c/></b></r>", "//c/preceding::*", "a#1 x#1 y#1", "y#1"},
      {"<r><b><y/><c/></b><d><z/></d></r>", "//y/following::*", "c#1 d#1 z#1", "c#1"},
  });
}

TEST_F(XPathDiff, PositionsUnderDescendantFollowingAndPrecedingCountWithinTheParent) {
  expectDifferences({
      {"<r><s><p/><p/></s><s><p/></s></r>", "/descendant::p[1]", "p#1", "p#1 p#3"},
      {"<r><a/><p/><s><p/><p/></s></r>", "/r/a/following::p[1]", "p#1", "p#1 p#2"},
      {"<r><s><p/><p/></s><p/><z/></r>", "/r/z/preceding::p[1]", "p#3", "p#1 p#3"},
  });
}

TEST_F(XPathDiff, MidPathDoubleSlashIncludesTheContext) {
  expectDifferences({{"<r><s><s/></s></r>", "//s//s", "s#2", "s#1 s#2"}});
}

TEST_F(XPathDiff, PeriodsAfterDoubleSlashDoNotCompile) {
  expectDifferences({
      {"<r><e/></r>", "//.", "/ r#1 e#1", "error 50132"},
      {"<r><e/></r>", "/r//.", "r#1 e#1", "error 50132"},
      {"<r><e/></r>", "//e//..", "r#1", "error 50132"},
  });
}

TEST_F(XPathDiff, NoStepFollowsAnAttributeStep) {
  expectDifferences({{"<r><e a=\"1\"/></r>", "//e/@a/..", "e#1", "error 50130"}});
}

// A number beyond 32 bits is no integer to the engine but a name, so it reads
// as a path to children of that name, which no element has.
TEST_F(XPathDiff, NumbersBeyond32BitsArePathsNotNumbers) {
  const char *document = "<r><p/><p/></r>";
  expectDifferences({
      {document, "//p[position() < 4294967297]", "p#1 p#2", ""},
      {document, "//p[not(4294967297)]", "", "p#1 p#2"},
  });
}

// A declared attribute without a value: the engine's attribute step finds it
// (F_ApiGetAttributes lists it), the export leaves it out.
TEST_F(XPathDiff, ADeclaredAttributeWithoutAValueExists) {
  expectDifferences(
      {{"<fm-document version=\"1\"><element-definitions>"
        "<element-definition name=\"E\" type=\"1\"><attribute name=\"a\" type=\"0\"/>"
        "</element-definition></element-definitions><flow name=\"A\" main=\"yes\">"
        "<element tag=\"R\"><element tag=\"E\"/></element></flow></fm-document>",
        "//E[@a]", "", "E#1"}});
}

// Attribute values: a missing value takes the definition's default, several
// values compare one by one (the export joins them with a blank), and quoted
// integers compare as integers.
TEST_F(XPathDiff, AttributeValuesComparedWithALiteral) {
  const char *document =
      "<fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"E\" type=\"1\">"
      "<attribute name=\"d\" type=\"0\"><default>v</default></attribute>"
      "<attribute name=\"m\" type=\"1\"/><attribute name=\"n\" type=\"0\"/></element-definition>"
      "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"R\">"
      "<element tag=\"E\"><attribute name=\"d\"><value>w</value></attribute></element>"
      "<element tag=\"E\"><attribute name=\"m\"><value>x</value><value>v</value></attribute></element>"
      "<element tag=\"E\"><attribute name=\"n\"><value>007</value></attribute></element>"
      "</element></flow></fm-document>";
  {
    // What libxml2 reads: the values written, joined; the defaults not.
    F_ObjHandleT doc = openText(document);
    auto mirror = mirrorOf(doc);
    ASSERT_TRUE(mirror);
    EXPECT_NE(mirror->xml().find("<R><E d=\"w\"/><E m=\"x v\"/><E n=\"007\"/></R>"), std::string::npos)
        << mirror->xml();
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
  expectDifferences({
      {document, "//E[@d='v']", "", "E#2 E#3"},
      {document, "//E[@m='v']", "", "E#2"},
      {document, "//E[@n='7']", "", "E#3"},
  });
}

// An element's value is the text of its first paragraph, at most 255 characters.
TEST_F(XPathDiff, ElementValuesAreTheFirstParagraphCut) {
  std::string a255(255, 'a');
  std::string longText = "<r><x>" + a255 + "bbb</x></r>";
  std::string longExpression = "//r[x='" + a255 + "']";
  expectDifferences({
      {"<r><x><p>v</p><p>w</p></x></r>", "//r[x='v']", "", "r#1"},
      {longText.c_str(), longExpression.c_str(), "", "r#1"},
  });
}

// position() counts the candidate among its parent's children that pass the
// node test, whatever the predicates before it kept (XPath: among those kept).
TEST_F(XPathDiff, APositionAfterAnotherPredicateCountsEveryCandidate) {
  expectDifferences({{"<r><i/><i n=\"1\"/><i n=\"2\"/></r>", "//i[@n][1]", "i#2", ""}});
}

TEST_F(XPathDiff, NotOfATextIsTrueForFalse) {
  expectDifferences({{"<r><e/></r>", "//e[not('false')]", "", "e#1"}});
}

// contains() and starts-with() try every node of a path (XPath takes the
// first), and an empty second argument makes them false (XPath: true).
TEST_F(XPathDiff, ContainsAndStartsWithOverSeveralNodesAndAnEmptyArgument) {
  const char *document = "<r><x>a</x><x>b</x></r>";
  expectDifferences({
      {document, "//r[contains(x, 'b')]", "", "r#1"},
      {document, "//r[starts-with(x, 'b')]", "", "r#1"},
      {document, "//r[contains(x, '')]", "r#1", ""},
      {document, "//r[starts-with(x, '')]", "r#1", ""},
  });
}

// An empty value is less than any other (XPath compares both as numbers: NaN).
TEST_F(XPathDiff, ComparisonsWithEmptyValues) {
  const char *document = "<r><e a=\"x\"/><f a=\"\"/></r>";
  expectDifferences({
      {document, "//e[@a >= '']", "", "e#1"},
      {document, "//f[@a < 'x']", "", "f#1"},
  });
}

// One step cannot mix and with or, across predicates or inside one.
TEST_F(XPathDiff, AndMixedWithOrDoesNotCompile) {
  const char *document = "<r><e a=\"1\" c=\"1\"/><e b=\"1\"/></r>";
  expectDifferences({
      {document, "//e[@a or @b][@c]", "e#1", "error 50128"},
      {document, "//e[@a or @b and @c]", "e#1", "error 50128"},
  });
}

}  // namespace
