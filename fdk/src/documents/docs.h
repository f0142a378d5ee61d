// The document model of the host: documents with flows, pages, text frames,
// paragraphs, formats and element definitions; the element trees of structured
// flows and books; books with their component trees; and the session's chains
// of open documents and books.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files.h"
#include "state.h"
#include "store.h"

namespace fdk::model {

// The offset that stands for the end of a paragraph in text locations.
constexpr int32_t kEndOfObject = 0x50000000;

// An attribute definition of an element definition.
struct AttrDef {
  std::string name;
  int type = 0;  // 0 String ... 9 IDReferences
  bool required = false;
  int readOnly = 0;
  std::vector<std::string> choices;
  std::vector<std::string> defaults;
  std::string rangeMin, rangeMax;
};

// An attribute value on an element.
struct AttrValue {
  std::string name;
  std::vector<std::string> values;
};

// Something that belongs to a document or book (formats, pages, flows, ...).
class Owned : public Object {
 public:
  using Object::Object;
  F_ObjHandleT owner = 0;  // the document or book
  // The object's unique number in its document (FP_Unique of elements,
  // paragraphs, markers): it stays with the object and is saved with it.
  int32_t unique = 0;
};

// Keep runs right through edits of their text: `n` characters inserted at
// `at` take the properties of the character before them (of the first at the
// beginning); characters erased take their properties along.
void insertChars(CharRuns &runs, int32_t at, int32_t n);
void eraseChars(CharRuns &runs, int32_t from, int32_t n);
// Split the runs at `at`: the runs keep the head, the tail is returned.
CharRuns splitChars(CharRuns &runs, int32_t at);
// Append the runs of a text that follows a text of `length` characters.
void appendChars(CharRuns &runs, int32_t length, const CharRuns &tail);
// The properties of the character at `at` (none past the runs).
const CharProps &charPropsAt(const CharRuns &runs, int32_t at);
// Set one property over the characters [from, to).
void setCharProp(CharRuns &runs, int32_t from, int32_t to, int num, const Value &value);
// A property text keeps per character (FP_CharTag, FP_TextColor, ...) and its
// type (FT_...).
struct TextProp {
  int num;
  int type;
};
// The property text keeps per character whose number is `num`, or nullptr; and
// its type, or 0 when `num` is none.
const TextProp *textProp(int num);
int textPropType(int num);
class Paragraph;
class Document;
// Keep the markers anchored in an unstructured paragraph right through edits of
// its text: `n` characters inserted at `at` move the markers from there on;
// characters erased take their markers with them (deleted) and move those after.
void anchorsInserted(Paragraph &p, int32_t at, int32_t n);
void anchorsErased(Paragraph &p, int32_t from, int32_t n);
// Move the markers of `from` into `to`, their offsets moved by `shift`.
void anchorsMoved(Paragraph &from, Paragraph &to, int32_t shift);
// Anchor a table made from the element tree `element` (which stands in no flow)
// at `offset` of the unstructured paragraph `p`; nullptr when the handles ran
// out (the tree is then deleted).
class Table;
Table *anchorTable(Document &doc, Paragraph &p, int32_t offset, F_ObjHandleT element);

// A named format-like object of a document: paragraph and character formats,
// colours, condition tags, variable and cross-reference formats, table formats,
// marker types. Their other properties are stored per kind.
class Format : public Owned {
 public:
  using Owned::Owned;
  std::string colour;  // a ruling format: the name of its colour ("" none)
};

class ElementDef : public Owned {
 public:
  using Owned::Owned;
  int elementType = 1;  // 1 container ... (element property 1636 numbering)
  std::vector<AttrDef> attributes;
  bool textRange = false;  // formatted inside the paragraph that holds it
  std::string prefix;      // text shown in front of each element of this definition
};

// The definition and the parent of an element, kept in its store entry (see
// TreeLinks) and read and set through it, as `element.def` and `element.parent`.
// Setting the parent takes the element out of the list it stands in, unless
// that is the new parent's; the new parent's children put it in theirs.
template <F_ObjHandleT (Store::*Read)(F_ObjHandleT) const, void (Store::*Write)(F_ObjHandleT, F_ObjHandleT)>
class EntryField {
 public:
  explicit EntryField(F_ObjHandleT self) : self_(self) {}
  EntryField(const EntryField &) = delete;
  EntryField &operator=(const EntryField &) = delete;
  operator F_ObjHandleT() const { return (state().store.*Read)(self_); }
  EntryField &operator=(F_ObjHandleT value) {
    (state().store.*Write)(self_, value);
    return *this;
  }

 private:
  F_ObjHandleT self_;
};
using ElementDefField = EntryField<&Store::defOf, &Store::setDef>;
using ElementParentField = EntryField<&Store::parentOf, &Store::setParent>;

// The children of an element: the list in the store entries, read and changed
// as a sequence. Reading in order costs a step per child; a place by index
// starts from the nearest of the ends and the place last found. A child put in
// comes out of any list it stood in.
class ChildList {
 public:
  class iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = F_ObjHandleT;
    using difference_type = std::ptrdiff_t;
    using pointer = const F_ObjHandleT *;
    using reference = F_ObjHandleT;

    iterator() = default;
    F_ObjHandleT operator*() const { return child_; }
    iterator &operator++() {
      child_ = state().store.nextSiblingOf(child_);
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    iterator &operator--() {
      child_ = child_ ? state().store.prevSiblingOf(child_) : state().store.lastChildOf(owner_);
      index_ = position() - 1;
      return *this;
    }
    iterator operator+(difference_type n) const {
      difference_type at = position() + n;
      return iterator(owner_, state().store.childAt(owner_, static_cast<size_t>(at)), at);
    }
    iterator operator-(difference_type n) const { return *this + -n; }
    difference_type operator-(const iterator &other) const { return position() - other.position(); }
    bool operator==(const iterator &other) const { return child_ == other.child_; }

   private:
    friend class ChildList;
    static constexpr difference_type kAtEnd = -1;  // the end, its index not yet counted
    iterator(F_ObjHandleT owner, F_ObjHandleT child, difference_type index)
        : owner_(owner), child_(child), index_(index) {}
    difference_type position() const {
      return index_ == kAtEnd ? static_cast<difference_type>(state().store.childCount(owner_)) : index_;
    }
    F_ObjHandleT owner_ = 0, child_ = 0;
    difference_type index_ = 0;
  };
  using const_iterator = iterator;

  explicit ChildList(F_ObjHandleT self) : self_(self) {}
  ChildList(const ChildList &) = delete;
  ChildList &operator=(const ChildList &) = delete;

  iterator begin() const { return iterator(self_, state().store.firstChildOf(self_), 0); }
  iterator end() const { return iterator(self_, 0, iterator::kAtEnd); }
  bool empty() const { return !state().store.firstChildOf(self_); }
  size_t size() const { return state().store.childCount(self_); }
  F_ObjHandleT front() const { return state().store.firstChildOf(self_); }
  F_ObjHandleT back() const { return state().store.lastChildOf(self_); }
  F_ObjHandleT operator[](size_t index) const { return state().store.childAt(self_, index); }
  operator std::vector<F_ObjHandleT>() const { return {begin(), end()}; }

  iterator insert(iterator before, F_ObjHandleT child) {
    state().store.link(self_, child, *before);
    auto at = before.index_ == iterator::kAtEnd
                  ? static_cast<iterator::difference_type>(state().store.childCount(self_)) - 1
                  : before.index_;
    return iterator(self_, child, at);
  }
  template <class It>
  void insert(iterator before, It first, It last) {
    std::vector<F_ObjHandleT> put(first, last);
    for (F_ObjHandleT child : put) state().store.link(self_, child, *before);
  }
  void push_back(F_ObjHandleT child) { state().store.link(self_, child, 0); }
  // Put a child in before `before` (0: at the end), no place counted.
  void insertBefore(F_ObjHandleT before, F_ObjHandleT child) { state().store.link(self_, child, before); }
  iterator erase(iterator at) {
    F_ObjHandleT next = state().store.nextSiblingOf(*at);
    state().store.unlink(*at);
    return iterator(self_, next, next ? at.index_ : iterator::kAtEnd);
  }
  // Only children that still stand in this list are taken out.
  void erase(iterator first, iterator last) {
    std::vector<F_ObjHandleT> gone;
    for (F_ObjHandleT c = *first; c && c != *last && state().store.parentOf(c) == self_;
         c = state().store.nextSiblingOf(c))
      gone.push_back(c);
    for (F_ObjHandleT c : gone) state().store.unlink(c);
  }
  void clear() {
    while (F_ObjHandleT c = state().store.firstChildOf(self_)) state().store.unlink(c);
  }
  // The children become these, each taken out of the list it stood in.
  template <class It>
  void assign(It first, It last) {
    std::vector<F_ObjHandleT> put(first, last);
    clear();
    for (F_ObjHandleT child : put) push_back(child);
  }

 private:
  F_ObjHandleT self_;
};

// The number of UTF-8 characters of a text (bytes of an invalid sequence count
// one each), and the byte index of a character offset.
int32_t charLength(const std::string &text);
size_t byteIndex(const std::string &text, int32_t chars);

// The text of an untagged text element: UTF-8 bytes, with the number of
// characters they make (charLength) kept through edits, so that an edit costs
// what it adds or removes rather than the length of the whole text. Reading it
// gives the string. Where every character is a whole UTF-8 sequence (bytes of
// an invalid one count one each, and an edit that cuts or joins one counts the
// text again), the characters are the bytes that begin a sequence.
class ElementText {
 public:
  ElementText() = default;
  ElementText &operator=(std::string text);
  operator const std::string &() const { return bytes_; }
  const std::string &str() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }
  std::string substr(size_t at, size_t n = std::string::npos) const { return bytes_.substr(at, n); }

  // The number of characters.
  int32_t chars() const { return chars_; }
  // The byte index of character `chars` (the size past the last one), as
  // byteIndex gives it. Reading on from the place read last costs only the
  // characters between.
  size_t byteAt(int32_t chars) const;

  // Insert `more` at byte `at`; append it; keep the first `n` bytes.
  void insert(size_t at, const std::string &more);
  ElementText &operator+=(const std::string &more);
  void resize(size_t n);

 private:
  // Whether byte `at` begins a character (or is the end) in a whole text.
  bool startsCharacter(size_t at) const;
  // Count the characters again from the bytes.
  void recount();

  std::string bytes_;
  int32_t chars_ = 0;
  bool whole_ = true;               // every character is a whole UTF-8 sequence
  mutable int32_t placeChars_ = 0;  // the place read last: its character
  mutable size_t placeBytes_ = 0;   // and its byte index (a whole text only)
};

class Element : public Owned {
 public:
  Element(F_ObjHandleT handle, uint8_t kind)
      : Owned(handle, kind), def(handle), parent(handle), children(handle) {}
  ElementDefField def;  // 0: untagged text
  ElementParentField parent;
  ChildList children;
  std::vector<AttrValue> attributes;  // undefined attributes included
  ElementText text;                   // the text of an untagged text element
  F_ObjHandleT component = 0;         // in a book: the component it stands for
  F_ObjHandleT object = 0;            // a table, row or cell element: its table object
  CharRuns chars;                     // untagged text: the properties of its characters
  // What a file keeps of the paragraph this element makes (its unique number,
  // format and stored properties), given to the paragraph when the text is
  // next laid out.
  struct PgfSeed {
    int32_t unique = 0;
    std::string format;
    std::vector<std::pair<int, Value>> stored;
  };
  std::unique_ptr<PgfSeed> pgfSeed;
};

// An object anchored in an unstructured paragraph (a marker or a variable):
// the paragraph and the character offset where it stands.
class Anchored : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT pgf = 0;
  int32_t offset = 0;
};

// A marker: the object of a marker element (element type 4), with its text and
// marker type (a named object of kind FO_MarkerType).
class Marker : public Anchored {
 public:
  using Anchored::Anchored;
  F_ObjHandleT element = 0;
  std::string text;
  F_ObjHandleT type = 0;  // 0: none set
};

// A cross-reference: a loose one knows only its target file (a stored
// property); that of a cross-reference element (type 3) also its format and
// source text, and stands where its element does.
class XRef : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT element = 0;
  F_ObjHandleT format = 0;  // a cross-reference format, or 0
  std::string source;
  std::string updatedFile;  // the target file as of the latest document update
};

// A variable: the object of a variable element (type 2), or anchored in an
// unstructured paragraph, shown in the variable format of its name.
class Var : public Anchored {
 public:
  using Anchored::Anchored;
  F_ObjHandleT element = 0;
  std::string format;
};

// A client text inset (FO_TiClient) anchored in an unstructured paragraph: the
// text its client keeps there, which the user pastes in while it is unlocked
// (FP_ClientFlag 0).
class TextInset : public Anchored {
 public:
  using Anchored::Anchored;
  std::string text;
};

// The client text inset of the document that its text selection is in, or
// nullptr.
TextInset *selectedInset(Document &doc);

// A piece of a paragraph of a structured flow: an untagged text element and the
// character offset at which its text starts.
struct TextRun {
  F_ObjHandleT element = 0;
  int32_t start = 0;
  int32_t length = 0;  // in characters
};

// Where an element's content begins and ends in the laid-out text. Both are
// object 0 for elements that have no place in text (table parts, book elements).
struct TextSpan {
  F_TextLocT before{};
  F_TextLocT after{};
};

// A paragraph. In an unstructured flow its text is its own; in a structured flow
// the element tree makes the paragraphs (see text.h), and `block` is the element
// whose content it shows.
class Paragraph : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT frame = 0;  // the text frame, or the table or cell, that holds it
  std::string format;
  std::string text;  // an unstructured paragraph's; a structured one's is read by paragraphText
  F_ObjHandleT block = 0;
  CharRuns chars;                     // an unstructured paragraph: the properties of its characters
  std::vector<F_ObjHandleT> markers;  // an unstructured paragraph: markers and variables anchored in it
  std::vector<TextRun> runs;
  // Elements with a prefix that start in this paragraph, by character offset.
  std::vector<std::pair<int32_t, F_ObjHandleT>> prefixes;
  // Tables anchored in this paragraph, by character offset.
  std::vector<std::pair<int32_t, F_ObjHandleT>> tables;
  // Footnotes anchored in this paragraph, by character offset.
  std::vector<std::pair<int32_t, F_ObjHandleT>> footnotes;
  // Variable elements that stand in this paragraph, by character offset: their
  // text is shown there and takes no character offsets.
  std::vector<std::pair<int32_t, F_ObjHandleT>> variables;
  // An unstructured paragraph: the tables anchored in it (each keeps its offset;
  // its element tree stands in no flow).
  std::vector<F_ObjHandleT> anchoredTables;
  int32_t length = 0;  // in characters
  // Where the paragraph runs on into the next text frames: (offset, frame).
  std::vector<std::pair<int32_t, F_ObjHandleT>> continues;
  // The paragraphs before and after it in its flow (0 at the ends), as of the
  // latest layout, so the next one is a step away.
  F_ObjHandleT prevInFlow = 0, nextInFlow = 0;
  // A paragraph of the main flow: the frame index and the lines of that frame
  // in use before it was placed there, as of the latest layout.
  size_t placedFrame = 0;
  int64_t placedLine = 0;
};

// The text of a paragraph: an unstructured one's own, a structured one's made
// from the untagged text of its runs (as of the latest layout), so that an edit
// to a long paragraph need not copy all of its text.
std::string paragraphText(const Paragraph &p);

// A graphic: an imported graphic (FO_Inset), a drawn one (FO_Rectangle), a
// text line (FO_TextLine) with a line of text of its own, or an anchored frame
// (FO_AFrame) that holds graphics and is anchored where its graphic element
// stands in the text. Graphics outside any frame lie on their page, by default
// the first body page.
class Graphic : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT frame = 0;  // the anchored frame that holds it
  F_ObjHandleT page = 0;   // outside any frame: the page it lies on (0: the first body page)
  std::string text;        // a text line: its text
  bool selected = false;
  F_ObjHandleT element = 0;            // an anchored frame: its graphic element
  std::vector<F_ObjHandleT> graphics;  // an anchored frame: what it holds
  std::vector<F_PointT> points;        // a line: its points
};

// A table made from a table element, its rows and their cells. The element tree
// is their source: they are made and updated when the text is laid out.
class Table : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT element = 0;
  std::vector<F_ObjHandleT> rows;
  std::vector<F_ObjHandleT> titleParagraphs;
  F_ObjHandleT titleFrame = 0;  // the text frame of the main flow its title lies in (0: its anchor's)
  F_ObjHandleT anchor = 0;      // the flow paragraph the table follows (0: before all)
  int32_t anchorOffset = 0;     // where in that paragraph its anchor stands
};

// A footnote made from a footnote element (type 5) that stands in a paragraph:
// its content is laid out into paragraphs the footnote holds.
class Footnote : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT element = 0;
  F_ObjHandleT anchor = 0;   // the paragraph it stands in
  int32_t anchorOffset = 0;  // where in that paragraph
  std::vector<F_ObjHandleT> paragraphs;
};

class Row : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT element = 0;
  F_ObjHandleT table = 0;
  int32_t type = 1;        // 0 heading, 1 body, 2 footing
  F_ObjHandleT frame = 0;  // the text frame of the main flow it lies in (0: its table's anchor's)
  std::vector<F_ObjHandleT> cells;
};

class Cell : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT element = 0;
  F_ObjHandleT row = 0;
  int32_t column = 0;
  std::vector<F_ObjHandleT> paragraphs;
  std::string bottomRuling;  // the name of its bottom ruling format ("" none)
};

class TextFrame : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT flow = 0;
  F_ObjHandleT page = 0;   // 0 inside an anchored frame
  F_ObjHandleT frame = 0;  // the anchored frame that holds it, or 0 on a page
  std::vector<F_ObjHandleT> paragraphs;
};

class Flow : public Owned {
 public:
  using Owned::Owned;
  F_ObjHandleT root = 0;  // the highest-level element of a structured flow
  std::vector<F_ObjHandleT> frames;
  F_ObjHandleT firstParagraph = 0;  // as of the latest layout
};

class Page : public Owned {
 public:
  using Owned::Owned;
  std::string master;  // a body page: the name of its master page
};

// What documents and books have in common: a file, a window, a state on screen.
class FileObject : public Object {
 public:
  using Object::Object;
  std::string path;   // "" for one never saved
  std::string title;  // the window's label
  bool onScreen = true;
  bool changed = false;
  // The file as it was when the object was read from it or last saved to it
  // (nullopt: never), to tell a save that something else changed it since.
  std::optional<files::FileStamp> onDisk;
  // Element definitions in order, and the named objects by (kind, name).
  std::vector<F_ObjHandleT> elementDefs;
  std::map<std::pair<int, std::string>, F_ObjHandleT> named;
  // Formats of each kind in document order.
  std::map<int, std::vector<F_ObjHandleT>> formats;
  // Every object it owns, so closing it deletes them all.
  std::vector<F_ObjHandleT> owned;
  // The unique number the next object it owns gets.
  int32_t nextUnique = 1;
};

class Document : public FileObject {
 public:
  using FileObject::FileObject;
  std::vector<F_ObjHandleT> flows;
  F_ObjHandleT mainFlow = 0;
  // The structure application the document was imported with or saved under
  // ("" none): XML export names it, so that import finds its template again.
  std::string application;
  std::vector<F_ObjHandleT> bodyPages, masterPages, refPages, hiddenPages;
  // Graphics (imported and drawn) and cross-references, in document order.
  std::vector<F_ObjHandleT> graphics, xrefs;
  bool structureView = false;  // the Structure View window
  // Maximized by the host's function code, and the window's position and size
  // (X, Y, width, height) from before, which restoring gives back.
  bool maximized = false;
  int32_t beforeMaximize[4] = {};
  // The selection: in structure, and as text. Setting one sets the other.
  F_ElementRangeT elementSelection{};
  F_TextRangeT textSelection{};
  // A selection of table cells: the table, and its rows and columns (from 0).
  F_ObjHandleT selectedTable = 0;
  int32_t selTopRow = -1, selBottomRow = -1, selLeftColumn = -1, selRightColumn = -1;
  // How much text a text frame of the main flow holds (text.h).
  static constexpr int32_t kDefaultLinesPerFrame = 48, kDefaultCharsPerLine = 80;
  int32_t linesPerFrame = kDefaultLinesPerFrame, charsPerLine = kDefaultCharsPerLine;
  // The number of the first body page; a book update with numbering continues
  // each component's pages from the one before.
  int32_t firstPageNumber = 1;
  // The most body pages the main flow's text runs onto, so that a small file
  // cannot make millions of pages; text beyond stays in the last frame. The
  // pages the text would need, as of the latest layout.
  static constexpr int64_t kMostTextPages = 10000;
  int64_t textPagesWanted = 1;
  int64_t textLinesWanted = 0;   // the lines the main flow's text takes, as of the latest layout
  F_ObjHandleT currentPage = 0;  // 0: the first body page
  // The laid-out text (text.h): valid while it matches the structure generation.
  uint64_t layoutGeneration = 0;
  std::unordered_map<F_ObjHandleT, TextSpan> spans;               // by element
  std::unordered_map<F_ObjHandleT, F_ObjHandleT> blockParagraph;  // block element -> paragraph
  std::vector<F_ObjHandleT> tables;                               // in document order
  size_t nextTableHint = 0;  // where the latest next-table read found its answer: a walk is a step per table
  size_t footnoteCount = 0;  // footnotes, as of the latest layout
  size_t unanchoredTables = 0;  // tables before every paragraph of their flow, as of the latest layout
  // What edits changed since the latest layout (contentChanged, elementDeleted):
  // paragraphs whose content changed, elements made or changed outside any
  // paragraph, the paragraphs of blocks deleted and the elements that lost them.
  // The next layout lays out only these, when nothing else changed.
  std::vector<F_ObjHandleT> changedParagraphs, changedBlocks, goneParagraphs, lostChildren;
  // Laid-out text not yet put into its text frames: paragraphs of the main flow
  // whose lines changed, and flows whose paragraphs changed (text.h, ensureLayout).
  std::vector<F_ObjHandleT> unplacedParagraphs, unplacedFlows;
  // Paragraphs of the main flow after which its blocks changed (0: at its start).
  std::vector<F_ObjHandleT> mainFlowChangedAfter;
  // Where in the main flow (frame, line) the first of those changes lies, as
  // far as the lists were read: main-flow paragraphs placed before it stay
  // where they are until it is placed (text.h, ensureLayoutOf).
  size_t unplacedParagraphsRead = 0, changedAfterRead = 0;
  std::pair<size_t, int64_t> placedUpTo{static_cast<size_t>(-1), 0};
  // The chain of all paragraphs in document order (FP_FirstPgfInDoc), valid
  // while it matches the structure generation.
  uint64_t pgfChainGeneration = 0;
  std::vector<F_ObjHandleT> pgfChain;
  std::unordered_map<F_ObjHandleT, size_t> pgfChainIndex;
};

class BookComponent : public Owned {
 public:
  using Owned::Owned;
  int type = FV_ComponentFile;
  F_ObjHandleT parent = 0;
  std::vector<F_ObjHandleT> children;
  bool selected = false;
  F_ObjHandleT element = 0;  // its element in the book's structure
};

class Book : public FileObject {
 public:
  using FileObject::FileObject;
  std::vector<F_ObjHandleT> components;  // the top level
  F_ObjHandleT root = 0;                 // the highest-level element of a structured book
};

// ---- Building and reading the model (also used by the file format).
// When the handles run out, a builder makes nothing: the pointers below are
// nullptr, the handles 0, and FA_errno is FE_NoMemory.
// A new object of `kind` that `owner` owns (and deletes when it closes).
template <class T>
T *newOwned(FileObject &owner, uint8_t kind) {
  T *obj = state().store.create<T>(kind);
  if (!obj) return fail<T *>(FE_NoMemory, nullptr);
  obj->owner = owner.handle();
  obj->unique = owner.nextUnique++;
  owner.owned.push_back(obj->handle());
  return obj;
}

Document *newDocument(const std::string &path);
Book *newBook(const std::string &path);
F_ObjHandleT newFlow(Document &doc, const std::string &name, bool main);
F_ObjHandleT newParagraph(Document &doc, F_ObjHandleT flow, const std::string &format,
                          const std::string &text);
// A new empty "Body" paragraph of an unstructured flow: after the paragraph
// `where`, or first in the flow `where`. 0 for anything else.
F_ObjHandleT newParagraphAt(Document &doc, F_ObjHandleT where);
F_ObjHandleT newFormat(FileObject &doc, int kind, const std::string &name);
F_ObjHandleT newElementDef(FileObject &doc, const std::string &name);
F_ObjHandleT newPage(Document &doc, int kind, const std::string &name);
// A graphic (FO_Inset with its file path, or FO_Rectangle) or a cross-reference
// (FO_XRef with the path of its target file) at the end of the document's list.
F_ObjHandleT newGraphic(Document &doc, int kind, const std::string &path, F_ObjHandleT frame = 0);
// The anchored frame of a graphic element (made when it has none).
F_ObjHandleT anchoredFrameOf(Document &doc, F_ObjHandleT element);
// A new flow of its own (unnamed, never the main flow) in a new text frame that
// the anchored frame `aframe` holds after its graphics; 0 when `aframe` is no
// anchored frame of `doc` or the handles ran out.
F_ObjHandleT newFrameFlow(Document &doc, F_ObjHandleT aframe);
// The object of a marker, cross-reference or variable element (FO_Marker,
// FO_XRef, FO_Var: `kind`), made when it has none; 0 when the handles ran out.
F_ObjHandleT textObjectOf(Document &doc, F_ObjHandleT element, uint8_t kind);
// The kind of object an element of `type` (FV_Elem...) stands for in text, or 0.
uint8_t textObjectKind(int type);
F_ObjHandleT newXRef(Document &doc, const std::string &path);
// A new element of `owner` under `parent` (0: none yet) with the definition named
// `tag` ("" for untagged text); the definition is created when missing.
F_ObjHandleT newElement(FileObject &owner, F_ObjHandleT parent, const std::string &tag);
F_ObjHandleT newComponent(Book &book, F_ObjHandleT parent, int type, const std::string &path);

// The open document or book a handle names, or nullptr.
FileObject *findFileObject(F_ObjHandleT handle);
// Give a document or book on screen the input focus: it becomes the active one
// and the other kind has none, as the user works in one window at a time.
void focus(FileObject &f);

// Named objects of a document or book (formats, element definitions, master and
// reference pages): find, or create when missing. 0 with *error set when the
// owner is no document or book, or (finding) nothing has that name.
F_ObjHandleT findNamed(F_ObjHandleT owner, int kind, const std::string &name, int *error);
F_ObjHandleT newNamed(F_ObjHandleT owner, int kind, const std::string &name, int *error);
// Delete an object a document or book owns, with what hangs from it. False when
// the handle is no such object.
bool deleteOwned(F_ObjHandleT handle);

// Every change of element structure or element text bumps the structure
// generation, so laid-out text is made again before it is next read.
void structureChanged();
// Set the text of an untagged text element.
void setElementText(Element &e, std::string text);

// The tag of an element ("" for untagged text).
std::string elementTag(const Element &e);
// The element's next and previous sibling, or 0.
inline F_ObjHandleT nextSiblingOf(const Element &e) { return state().store.nextSiblingOf(e.handle()); }
inline F_ObjHandleT prevSiblingOf(const Element &e) { return state().store.prevSiblingOf(e.handle()); }
// Delete an element and everything below it.
void deleteElementTree(F_ObjHandleT element);
// Delete a document or book and every object it owns.
void deleteFileObject(F_ObjHandleT handle);
// The integer parameters of a call (number and value), which the host keeps so
// that tests can see what a client asked for.
std::vector<std::pair<int, int>> integerParams(const F_PropValsT *params);

}  // namespace fdk::model
