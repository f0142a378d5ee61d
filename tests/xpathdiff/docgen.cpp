// Seeded document generators for the differential test and the benchmark. The
// random numbers come from std::mt19937 taken modulo by hand, not from the
// standard distributions, whose results differ between libraries.
#include "docgen.h"

#include <random>
#include <vector>

namespace hb::xpathdiff {

// Seven titles, and section() draws its title with below(7), so a change to this list must change
// that count too.
const char *const kGeneratedTitles[7] = {"Introduction", "Overview", "Getting started", "Reference",
                                         "Examples",     "Summary",  "Appendix"};

namespace {

// section() and para() pick from these with below(12), so the count must stay twelve.
// Manual::sentence() capitalises a sentence by shifting its first byte from 'a' to 'A', which
// needs every word to begin with a lowercase ASCII letter.
const char *const kWords[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta",
                              "eta",   "theta", "iota",  "kappa", "lambda",  "mu"};
// role() draws from these with below(4).
const char *const kRoles[] = {"intro", "body", "summary", "aside"};

// Each method consumes raw engine outputs, so the order and number of calls fix the document a
// seed gives. Drawing one more or one fewer number anywhere changes everything generated after
// that point.
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // A number from 0 to n - 1.
  int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  // True when a draw from 0 to 99 is below percent: chance(60) holds for the 60 draws 0 to 59.
  bool chance(int percent) { return below(100) < percent; }
  // One to `most` words joined by blanks.
  std::string words(int most) {
    std::string out;
    // n runs from 1 to most (most 2: below(2) gives 0 or 1, so one or two words). A blank goes
    // before every word but the first, so the result is never empty and has no edge blanks.
    for (int i = 0, n = 1 + below(most); i < n; ++i) out += (i ? " " : "") + std::string(kWords[below(12)]);
    return out;
  }

 private:
  std::mt19937 engine_;
};

// The generator of generatedDocument: appends elements while the budget lasts.
class Generator {
 public:
  // left_ is the budget of elements and texts still to write. open() and text() each spend one;
  // close() spends none.
  Generator(uint32_t seed, int elements) : random_(seed), left_(elements) {}

  // The root spends one unit of the budget. The budget is tested only between sections and blocks,
  // so a section already begun still writes its title, and each close() is still written. The
  // result can therefore run a little past the requested count.
  std::string document() {
    open("doc", "");
    while (left_ > 0) section(1);
    close("doc");
    return out_;
  }

 private:
  // Open an element with its id and the attributes `extra` (already written).
  void open(const char *tag, const std::string &extra) {
    // ids_ is pre-incremented, so the root gets "e1" and every later element gets the next number.
    // No id repeats within a document.
    --left_;
    out_ += "<" + std::string(tag) + " id=\"e" + std::to_string(++ids_) + "\"" + extra + ">";
  }
  void close(const char *tag) { out_ += "</" + std::string(tag) + ">"; }
  void text(const std::string &t) {
    --left_;
    out_ += t;
  }
  // Returns the attribute with its leading blank, or "". The second draw happens only when the
  // chance succeeds, so the number of draws per call varies.
  std::string role(int percent) {
    return random_.chance(percent) ? " role=\"" + std::string(kRoles[random_.below(4)]) + "\"" : "";
  }
  // n is 1 to 20.
  std::string number(int percent) {
    return random_.chance(percent) ? " n=\"" + std::to_string(1 + random_.below(20)) + "\"" : "";
  }

  // A paragraph: text, then inline elements each followed by text.
  void para() {
    open("para", role(60) + number(40));
    // The paragraph opens with text, and each inline element below is followed by text that starts
    // with a blank. Texts therefore alternate with elements and are never empty, as the header
    // promises.
    text(random_.words(6));
    // Zero to two inline elements. The budget is checked before each one, so every inline element
    // that is opened gets its closing tag and its trailing text.
    for (int i = 0, n = random_.below(3); i < n && left_ > 0; ++i) {
      const char *inline_ = random_.chance(60) ? "emph" : "code";
      open(inline_, "");
      text(random_.words(2));
      close(inline_);
      text(" " + random_.words(4));
    }
    close("para");
  }

  void section(int depth) {
    open("sec", role(50) + number(50));
    open("title", "");
    text(kGeneratedTitles[random_.below(7)]);
    close("title");
    // Two to eight blocks follow the title, stopping early once the budget is spent.
    for (int i = 0, n = 2 + random_.below(7); i < n && left_ > 0; ++i) {
      // A draw of 0–59 gives a para, 60–74 a list, 75–84 a note and 85–94 a nested section while
      // depth < 3. Everything else gives a fig, so at depth 3 a fig has a 15% chance instead of
      // 5%.
      int pick = random_.below(100);
      if (pick < 60) {
        para();
      } else if (pick < 75) {
        open("list", "");
        // One to four items, each holding one paragraph.
        for (int k = 0, items = 1 + random_.below(4); k < items && left_ > 0; ++k) {
          open("item", number(50));
          para();
          close("item");
        }
        close("list");
      } else if (pick < 85) {
        open("note", role(30));
        para();
        close("note");
      } else if (pick < 95 && depth < 3) {
        section(depth + 1);
      } else {
        // An empty element with no text child, referring to fig0.png through fig49.png.
        open("fig", " href=\"fig" + std::to_string(random_.below(50)) + ".png\"");
        close("fig");
      }
    }
    close("sec");
  }

  Random random_;
  int left_;
  int ids_ = 0;
  std::string out_;
};

// The writer of docbookManual: indented elements with text content.
class Manual {
 public:
  explicit Manual(uint32_t seed) : random_(seed) {}

  // The byte target is checked only between chapters and before sections, so the book ends
  // somewhat past `bytes`. The info block is fixed; the random draws begin with the preface's
  // paragraphs.
  std::string book(size_t bytes) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    open("book", " xml:lang=\"en\"");
    open("info", "");
    leaf("title", "The Bramble Handbook");
    open("author", "");
    leaf("firstname", "Ada");
    leaf("surname", "Quill");
    close("author");
    leaf("pubdate", "2026");
    close("info");
    open("preface", " xml:id=\"preface\"");
    leaf("title", "Preface");
    para();
    para();
    close("preface");
    // Chapters are numbered from 1 in the order they are written.
    for (int c = 1; out_.size() < bytes; ++c) chapter(c, bytes);
    close("book");
    return out_;
  }

 private:
  // Two blanks for each open element.
  void indent() { out_.append(2 * depth_, ' '); }
  void open(const std::string &tag, const std::string &attributes) {
    indent();
    out_ += "<" + tag + attributes + ">\n";
    ++depth_;
  }
  void close(const std::string &tag) {
    // Depth drops before indenting, so a closing tag lines up with its opening tag.
    --depth_;
    indent();
    out_ += "</" + tag + ">\n";
  }
  void leaf(const std::string &tag, const std::string &text, const std::string &attributes = "") {
    indent();
    out_ += "<" + tag + attributes + ">" + text + "</" + tag + ">\n";
  }
  // Up to twelve words, with the first letter capitalised and a full stop at the end.
  std::string sentence() {
    std::string s = random_.words(12);
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s + ".";
  }
  // A paragraph of a few sentences with inline markup between them.
  void para() {
    // A whole paragraph sits on one line. Inline markup has blanks on both sides and is followed
    // by another sentence.
    indent();
    out_ += "<para>" + sentence();
    for (int i = 0, n = random_.below(4); i < n; ++i) {
      switch (random_.below(4)) {
        case 0:
          out_ += " <emphasis>" + random_.words(2) + "</emphasis> ";
          break;
        case 1:
          out_ += " <literal>" + random_.words(1) + "</literal> ";
          break;
        case 2:
          // chapters_ + 1 allows ch1 up to one chapter past the current one. In the preface
          // chapters_ is 0, so the link is always ch1; while chapter 3 is being written, ch1 to
          // ch4 are possible.
          out_ += " <link linkend=\"ch" + std::to_string(1 + random_.below(chapters_ + 1)) + "\">" +
                  random_.words(2) + "</link> ";
          break;
        default:
          // Likewise sec1 up to one past the last section opened so far.
          out_ += " <xref linkend=\"sec" + std::to_string(1 + random_.below(sections_ + 1)) + "\"/> ";
          break;
      }
      out_ += sentence();
    }
    out_ += "</para>\n";
  }
  void list(const char *tag) {
    open(tag, "");
    // Two to six list items.
    for (int i = 0, n = 2 + random_.below(5); i < n; ++i) {
      open("listitem", "");
      para();
      close("listitem");
    }
    close(tag);
  }
  void table() {
    open("table", " frame=\"all\"");
    leaf("title", random_.words(4));
    // The column count is 2 to 4. It is written into the cols attribute and used for every row,
    // head and body alike.
    int cols = 2 + random_.below(3);
    open("tgroup", " cols=\"" + std::to_string(cols) + "\"");
    open("thead", "");
    open("row", "");
    for (int c = 0; c < cols; ++c) leaf("entry", random_.words(2));
    close("row");
    close("thead");
    open("tbody", "");
    // Two to seven body rows.
    for (int r = 0, rows = 2 + random_.below(6); r < rows; ++r) {
      open("row", "");
      for (int c = 0; c < cols; ++c) leaf("entry", random_.words(3));
      close("row");
    }
    close("tbody");
    close("tgroup");
    close("table");
  }
  void section(int level, size_t bytes) {
    // Sections are numbered across the whole book in the order they open, so each xml:id is
    // unique.
    ++sections_;
    open("section", " xml:id=\"sec" + std::to_string(sections_) + "\"");
    leaf("title", random_.words(5));
    for (int i = 0, n = 3 + random_.below(8); i < n; ++i) {
      // Draws 0–4 pick a special block (two list kinds, listing, note, table); draws 5–9, half the
      // cases, give a plain paragraph.
      switch (random_.below(10)) {
        case 0:
          list("itemizedlist");
          break;
        case 1:
          list("orderedlist");
          break;
        case 2:
          leaf("programlisting", random_.words(8) + "\n" + random_.words(8));
          break;
        case 3:
          open("note", "");
          para();
          close("note");
          break;
        case 4:
          table();
          break;
        default:
          para();
          break;
      }
    }
    // Nested sections reach at most level 3. The size is checked once here, so both of up to two
    // subsections are written even if the first one passes the target.
    if (level < 3 && out_.size() < bytes)
      for (int i = 0, n = random_.below(3); i < n; ++i) section(level + 1, bytes);
    close("section");
  }
  void chapter(int number, size_t bytes) {
    // Set before the chapter's content, so paragraphs inside the chapter can link to it.
    chapters_ = number;
    open("chapter", " xml:id=\"ch" + std::to_string(number) + "\"");
    leaf("title", random_.words(4));
    para();
    for (int i = 0, n = 2 + random_.below(4); i < n && out_.size() < bytes; ++i) section(1, bytes);
    close("chapter");
  }

  Random random_;
  std::string out_;
  int depth_ = 0;
  int chapters_ = 0, sections_ = 0;
};

}  // namespace

// Each call builds a fresh generator, so the output depends only on the seed and the count.
std::string generatedDocument(uint32_t seed, int elements) { return Generator(seed, elements).document(); }

std::string docbookManual(uint32_t seed, size_t bytes) { return Manual(seed).book(bytes); }

}  // namespace hb::xpathdiff
