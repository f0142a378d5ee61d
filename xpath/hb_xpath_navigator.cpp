/*
 * The XPath engine's navigator (see hb_xpath_navigator.h). It walks the
 * compiled tree in pre-order as a state machine, one node per turn, with the
 * direction of travel in hb_gWalkStep: location steps ask the step routines
 * for their next candidate, a step without one sends the walk back to the
 * step before it, and predicates ask for verdicts. Every exit, the critical
 * stops included, puts the caller's walk step back. The matches of an
 * iteration are kept in the SEQUENCE's lists and, for the duplicate check, in
 * a set beside them.
 */
#include "hb_xpath_navigator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_values.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_predicates.h"
#include "hb_xpath_tokens.h"

namespace {

constexpr const char *kNoSequence =
    "A critical error occurred during XPath navigation. The specified sequence number was not found in the "
    "handler memory. Please contact Harbrook.";
constexpr const char *kEndlessLoop =
    "A critical error has occurred during the node query,  resulting in an endless internal loop. This is "
    "likely a bug - check your XPath  setup and please contact Harbrook Consulting if no error can be found.";
constexpr const char *kPositionFailed =
    "A critical error has occurred in the XPath navigator while processing a position() function. Please "
    "contact Harbrook with this error message.";
constexpr const char *kLastFailed =
    "A critical error has occurred in the XPath navigator whileprocessing a last() function. Please contact "
    "Harbrook with this error message.";
constexpr const char *kSpentEntered =
    "A critical error occurred during the XPath query. This is a bug. Please report this event to "
    "Harbrook.\n\nError details: hb_FindNextNodeWithXpath() stepped to a spent sequence.";
constexpr const char *kVerdictFailed =
    "A critical error occurred during the XPath query. This is a bug. Please report this event to "
    "Harbrook.\n\nError details: A predicate evaluation failed in hb_FindNextNodeWithXpath().";

hb_XPathNodeT &node(IntT index) { return hb_gXPathNodes[index]; }

/* ---- The matches of each sequence's iteration, as a set beside its lists. */
struct Match {
  F_ObjHandleT element;
  IntT attribute;
  F_ObjHandleT doc;
  bool operator==(const Match &o) const {
    return element == o.element && attribute == o.attribute && doc == o.doc;
  }
};
/* The matches of one iteration by open addressing: one array, no allocation
 * per match. A slot of element 0 is empty; no match is element 0. */
class MatchSet {
 public:
  bool contains(const Match &m) const {
    if (!m.element || slots_.empty()) return false;
    for (size_t i = slotOf(m);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == m) return true;
      if (!slots_[i].element) return false;
    }
  }
  // One probe finds the match or the empty slot it goes into; the array may
  // grow first for a match already held, which only makes room.
  void insert(const Match &m) {
    if (!m.element) return;
    if ((used_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = slotOf(m);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == m) return;
      if (!slots_[i].element) {
        slots_[i] = m;
        ++used_;
        return;
      }
    }
  }
  void clear() {
    if (used_) std::fill(slots_.begin(), slots_.end(), Match{0, -1, 0});
    used_ = 0;
  }

 private:
  // The key's high bits of a multiplicative hash: neighbouring handles spread.
  size_t slotOf(const Match &m) const {
    uint64_t key = (static_cast<uint64_t>(m.element) << 32 | m.doc) ^ static_cast<UIntT>(m.attribute);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
  }
  void grow() {
    std::vector<Match> old(slots_.empty() ? 16 : slots_.size() * 2, Match{0, -1, 0});
    shift_ = 64;
    for (size_t n = old.size(); n > 1; n >>= 1) --shift_;
    old.swap(slots_);
    used_ = 0;
    for (const Match &m : old)
      if (m.element) insert(m);
  }
  std::vector<Match> slots_;
  size_t used_ = 0;
  int shift_ = 64;
};
std::vector<MatchSet> gMatched;

MatchSet &matchedOf(IntT sequence) {
  if (sequence >= static_cast<IntT>(gMatched.size())) gMatched.resize(static_cast<size_t>(sequence) + 1);
  return gMatched[static_cast<size_t>(sequence)];
}

/* Puts the caller's walk step back on every way out of a call, the critical
 * stops included; the walker is left enabled, as every walk leaves it. */
class WalkStepKept {
 public:
  WalkStepKept() : step_(hb_gWalkStep) {}
  ~WalkStepKept() { hb_gWalkStep = step_; }
  WalkStepKept(const WalkStepKept &) = delete;
  WalkStepKept &operator=(const WalkStepKept &) = delete;

 private:
  IntT step_;
};

/* The depth of passes (see hb_XPathBeginPass), and how often a step has
 * opened or tried to open a document: an opening notifies the plug-in. */
IntT gPassDepth = 0;
unsigned gOpenings = 0;

/* The root of the last call of a pass and what it was worked out from. */
struct KeptRoot {
  bool valid = false;
  F_ObjHandleT doc = 0, context = 0, flow = 0;
  IntT axis = 0;
  F_ObjHandleT root = 0;
};
KeptRoot gRoot;

/* Counts the times the calls' reads were forgotten, and for each sequence
 * the count when its last call ended keeping them (0: it did not). While the
 * two are equal, the sequence's last call ended within a pass and nothing has
 * forgotten its reads since, so no caller code has run since: the documents
 * are as that call left them. */
uint64_t gForgettings = 1;
std::vector<uint64_t> gKeptAt;

/* Forget everything the calls have read: counts, tags, node tests, attributes
 * and the root. */
void forgetReads() {
  hb_XPathForgetCounts(0);
  gRoot.valid = false;
  ++gForgettings;
}

uint64_t &keptAtOf(IntT sequence) {
  if (sequence >= static_cast<IntT>(gKeptAt.size())) gKeptAt.resize(static_cast<size_t>(sequence) + 1);
  return gKeptAt[static_cast<size_t>(sequence)];
}

/* What one call read from the document (counts, tags, node tests, attributes,
 * the root) is forgotten when it starts and when it ends, on every way out;
 * within a pass, only when a pass starts or ends, and when a call of it
 * opened a document. While it lasts, the engine's public routines it runs
 * count as parts of it and forget nothing themselves. */
class CallReads {
 public:
  explicit CallReads(hb_XPathSeqT sequence) : reads_(true), openings_(gOpenings), sequence_(sequence) {
    if (!gPassDepth) forgetReads();
    unchanged_ = keptAtOf(sequence) == gForgettings;
  }
  ~CallReads() {
    if (!gPassDepth || gOpenings != openings_)
      forgetReads();
    else
      keptAtOf(sequence_) = gForgettings;
  }
  CallReads(const CallReads &) = delete;
  CallReads &operator=(const CallReads &) = delete;
  /* Whether the documents are as the sequence's last call left them. */
  bool unchanged() const { return unchanged_; }

 private:
  hb_XPathReads reads_;
  unsigned openings_;
  hb_XPathSeqT sequence_;
  bool unchanged_ = false;
};

/* What a call's root element is worked out from (see rootOfCall). */
struct CallArguments {
  F_ObjHandleT doc = 0, context = 0, flow = 0;
  IntT firstAxis = 0;
};

/* The working values of one call. */
struct Frame {
  F_ObjHandleT doc = 0;
  F_ObjHandleT context = 0;
  F_ObjHandleT candidate = 0;
  IntT attribute = -1;
  // The root element, worked out from the call's arguments when a step at the
  // document level first needs it (rootRead), or set by a step that moved to
  // another flow, book or document.
  F_ObjHandleT root = hb_XPATH_NO_ROOT;
  bool rootRead = false;
  CallArguments call;
  // The documents are as the sequence's last call left them (see CallReads).
  bool unchanged = false;
  IntT lastVisited = 0;
  bool resuming = false;
  bool duplicate = false;
  // The endless-loop guard: how often in a row the last step yielded one
  // returned candidate since it last started afresh, and that candidate.
  IntT run = 0;
  Match runMatch = {0, -1, 0};
  // And how often in a row an earlier step yielded its last candidate again
  // without starting afresh, so that the last step started afresh from one
  // unchanged candidate; and that step.
  IntT repeats = 0;
  IntT repeatingStep = 0;
};

void load(Frame &f, IntT index) {
  const hb_XPathNodeT &n = node(index);
  f.context = n.context;
  f.candidate = n.candidate;
  f.attribute = n.attributeIndex;
  f.doc = n.document;
}

void store(const Frame &f, IntT index) {
  hb_XPathNodeT &n = node(index);
  n.context = f.context;
  n.candidate = f.candidate;
  n.attributeIndex = f.attribute;
  n.document = f.doc;
}

bool isFunction(IntT type) {
  return type == hb_XPATH_FN_CONTAINS || type == hb_XPATH_FN_CONTAINS_CI || type == hb_XPATH_FN_STARTS_WITH ||
         type == hb_XPATH_FN_STARTS_WITH_CI;
}

bool isFlowAxis(IntT axis) { return axis >= hb_XPATH_AXIS_FLOW_ANY && axis <= hb_XPATH_AXIS_FLOW_REF; }

/* The highest-level element of a flow, book or document, or hb_XPATH_NO_ROOT. */
F_ObjHandleT rootOr208(F_ObjHandleT element) { return element ? element : hb_XPATH_NO_ROOT; }

/* The root element of a call (see hb_FindNextNodeWithXpath). */
F_ObjHandleT rootOfCall(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT flow, IntT firstAxis) {
  if (context) return rootOr208(hb_GetTopAncestor(doc, context));
  if (firstAxis != hb_XPATH_AXIS_ROOT || !doc) return hb_XPATH_NO_ROOT;
  if (hb_IsBookId(doc)) return rootOr208(F_ApiGetId(0, doc, FP_HighestLevelElement));
  if (!flow) flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  return rootOr208(flow ? F_ApiGetId(doc, flow, FP_HighestLevelElement) : 0);
}

/* The frame's root element, worked out now when no step has set it and the
 * call has not read it yet; within a pass, kept from the last call with the
 * same arguments. */
F_ObjHandleT rootOf(Frame &f) {
  if (f.rootRead) return f.root;
  const CallArguments &a = f.call;
  if (gRoot.valid && gRoot.doc == a.doc && gRoot.context == a.context && gRoot.flow == a.flow &&
      gRoot.axis == a.firstAxis) {
    f.root = gRoot.root;
  } else {
    f.root = rootOfCall(a.doc, a.context, a.flow, a.firstAxis);
    if (gPassDepth) gRoot = {true, a.doc, a.context, a.flow, a.firstAxis, f.root};
  }
  f.rootRead = true;
  return f.root;
}

/* Set the frame's root element (a step moved to another flow, book or document). */
void setRoot(Frame &f, F_ObjHandleT root) {
  f.root = root;
  f.rootRead = true;
}

/* Record a document the engine opened; it stays open. */
void recordOpened(F_ObjHandleT doc) {
  StringT name = F_ApiGetString(0, doc, FP_Name);
  hb_StringsAppend(&hb_gXPathOpenedDocs, name ? name : "");
  hb_StrFree(&name);
}

/* Open a document by path off screen; 0 when it cannot be. */
F_ObjHandleT openHidden(ConStringT path) {
  if (hb_StrIsEmpty(path)) return 0;
  ++gOpenings;
  F_ObjHandleT opened = hb_OpenDocument(path, 0, 0, 0, 0, 1, 0);
  if (opened) recordOpened(opened);
  return opened;
}

/* The candidate of an fmbook step: the book's highest-level element. */
F_ObjHandleT stepBook(Frame &f) {
  F_ObjHandleT book = hb_IsBookId(f.doc) ? f.doc : hb_FindBookOfDoc(f.doc);
  F_ObjHandleT top = book ? F_ApiGetId(0, book, FP_HighestLevelElement) : 0;
  if (!top) return hb_XPATH_NOTHING;
  f.doc = book;
  setRoot(f, top);
  return top;
}

/* The candidate of an fmcomp step: the element of the document's component. */
F_ObjHandleT stepComponent(Frame &f) {
  F_ObjHandleT book = 0;
  F_ObjHandleT element = f.doc ? hb_GetBookComponentElement(f.doc, nullptr, &book) : 0;
  if (!element || !book) return hb_XPATH_NOTHING;
  f.doc = book;
  setRoot(f, rootOr208(F_ApiGetId(0, book, FP_HighestLevelElement)));
  return element;
}

/* The candidate of an fmchap step: the root element of the component's document. */
F_ObjHandleT stepChapter(Frame &f) {
  if (!f.doc || !f.candidate || !hb_IsBookId(f.doc)) return hb_XPATH_NOTHING;
  F_ObjHandleT chapter = hb_GetComponentDoc(f.doc, 0, f.candidate, 0, 0, 0, 1, nullptr);
  if (!chapter && hb_gXPathOpenFiles == 1) {
    ++gOpenings;
    chapter = hb_GetComponentDoc(f.doc, 0, f.candidate, 1, 0, 0, 1, nullptr);
    if (chapter) recordOpened(chapter);
  }
  if (!chapter) return hb_XPATH_NOTHING;
  F_ObjHandleT flow = F_ApiGetId(0, chapter, FP_MainFlowInDoc);
  F_ObjHandleT top = flow ? F_ApiGetId(chapter, flow, FP_HighestLevelElement) : 0;
  if (!top) return hb_XPATH_NOTHING;
  f.doc = chapter;
  setRoot(f, top);
  return top;
}

/* The candidate of an fmfile step: the root element of the named document. */
F_ObjHandleT stepFile(Frame &f, ConStringT name) {
  F_ObjHandleT found = hb_FindOpenDocOrBook(name, 1, 1);
  if (!found && hb_gXPathOpenFiles == 1) {
    found = openHidden(name);
    if (!found && f.doc) {
      StringT resolved = nullptr;
      hb_ResolveRelativePath(name, f.doc, nullptr, &resolved, 0);
      // A name already open under its resolved path counts as found.
      found = hb_StrIsEmpty(resolved) ? 0 : hb_FindOpenDocOrBook(resolved, 0, 1);
      if (!found) found = openHidden(resolved);
      hb_StrFree(&resolved);
    }
  }
  F_ObjHandleT top = found ? hb_GetRootElement(found, "", 0) : 0;
  if (!top) return hb_XPATH_NOTHING;
  f.doc = found;
  setRoot(f, top);
  return top;
}

/* The page kind of a flow axis. */
IntT pageKindOf(IntT axis) {
  switch (axis) {
    case hb_XPATH_AXIS_FLOW_BODY:
      return FO_BodyPage;
    case hb_XPATH_AXIS_FLOW_MASTER:
      return FO_MasterPage;
    case hb_XPATH_AXIS_FLOW_REF:
      return FO_RefPage;
    default:
      return hb_XPATH_ANY_PAGE;
  }
}

/* Evaluate a step's axis for its next candidate (an element or flow, 0 for the
 * document level, 103 for none). */
F_ObjHandleT evalAxis(Frame &f, IntT step) {
  hb_XPathNodeT &s = node(step);
  if (hb_gXPathStepOverride) {
    F_ObjHandleT answer = hb_gXPathStepOverride(step, f.candidate);
    if (answer != hb_XPATH_START) return answer;
  }
  IntT first = s.firstVisit;
  ConStringT test = s.nodeTest ? s.nodeTest : "";
  switch (s.axis) {
    case hb_XPATH_AXIS_ROOT:
      return first ? 0 : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_SELF:
      return first ? hb_XPathStepSelf(f.doc, f.candidate, test, &s.firstVisit) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_CHILD:
      // A candidate the caller deleted (or moved) since the last call has no
      // next sibling here to go on from: the step counts afresh from the
      // context's first child, and the matches returned before are skipped.
      // When no caller code has run since the sequence's last call (within
      // a pass), nothing was deleted. Only a step at the document level reads the root.
      if (f.context && f.candidate && f.candidate != f.context && !f.unchanged &&
          F_ApiGetId(f.doc, f.candidate, FP_ParentElement) != f.context)
        return hb_XPathStepChild(f.doc, f.context, f.context, hb_XPATH_NO_ROOT, test);
      return hb_XPathStepChild(f.doc, f.context, f.candidate,
                               f.context || f.candidate ? hb_XPATH_NO_ROOT : rootOf(f), test);
    case hb_XPATH_AXIS_DESCENDANT:
    case hb_XPATH_AXIS_DESCENDANT_OR_SELF:
      return hb_XPathStepDescendant(f.doc, f.context, f.candidate, f.candidate ? hb_XPATH_NO_ROOT : rootOf(f),
                                    test, s.axis == hb_XPATH_AXIS_DESCENDANT_OR_SELF, first);
    case hb_XPATH_AXIS_PARENT:
      return first ? hb_XPathStepAncestor(f.doc, f.candidate, test, 0, 1, 1) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_ANCESTOR:
    case hb_XPATH_AXIS_ANCESTOR_OR_SELF:
      // The document level has no ancestor and is no element a test passes.
      if (!f.candidate) return hb_XPATH_NOTHING;
      return hb_XPathStepAncestor(f.doc, f.candidate, test, s.axis == hb_XPATH_AXIS_ANCESTOR_OR_SELF, 0,
                                  first);
    case hb_XPATH_AXIS_PRECEDING:
      return hb_XPathStepPrecedingOrFollowing(f.doc, f.context, f.candidate, test, hb_XPATH_PRECEDING, 0,
                                              first);
    case hb_XPATH_AXIS_PRECEDING_SIBLING:
      return hb_XPathStepPrecedingSibling(f.doc, f.candidate, test);
    case hb_XPATH_AXIS_FOLLOWING:
    case hb_XPATH_AXIS_FOLLOWING_SIBLING:
      return hb_XPathStepPrecedingOrFollowing(f.doc, f.context, f.candidate, test, hb_XPATH_FOLLOWING,
                                              s.axis == hb_XPATH_AXIS_FOLLOWING_SIBLING, first);
    case hb_XPATH_AXIS_ATTRIBUTE:
      return hb_XPathStepAttribute(f.doc, f.candidate, test, &f.attribute);
    case hb_XPATH_AXIS_FMPROP:
      return first ? hb_XPathStepFmProp(f.doc, f.candidate, test, &s.firstVisit) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_FMBOOK:
      return first ? stepBook(f) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_FMCOMP:
      return first ? stepComponent(f) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_FMCHAP:
      return first ? stepChapter(f) : hb_XPATH_NOTHING;
    case hb_XPATH_AXIS_FMFILE:
      return first ? stepFile(f, test) : hb_XPATH_NOTHING;
    default:
      if (isFlowAxis(s.axis)) {
        F_ObjHandleT top = 0;  // set with the flow found
        F_ObjHandleT answer = hb_XPathStepFlow(f.doc, f.candidate, test, pageKindOf(s.axis), &top);
        if (answer != 0 && answer != hb_XPATH_NOTHING) setRoot(f, top);
        return answer;
      }
      return hb_XPATH_NOTHING;
  }
}

/* Axes along which position() grows with each candidate of one context. */
bool positionGrows(IntT axis) {
  return axis == hb_XPATH_AXIS_CHILD || axis == hb_XPATH_AXIS_PRECEDING_SIBLING ||
         axis == hb_XPATH_AXIS_FOLLOWING_SIBLING || axis == hb_XPATH_AXIS_ANCESTOR ||
         axis == hb_XPATH_AXIS_ANCESTOR_OR_SELF;
}

/* An integer literal's value, when the comparison reads it as a number. */
bool integerValue(IntT index, long long &value) {
  const hb_XPathNodeT &n = node(index);
  if (n.type != hb_XPATH_LITERAL_INTEGER && n.type != hb_XPATH_LITERAL_STRING) return false;
  IntT read = 0;
  if (!hb_XPathIntegerOf(n.value, &read)) return false;
  value = read;  // as the comparison reads it
  return true;
}

/* The highest position() a step's predicates can accept, when they are all
 * needed (not "or") and one of them compares position() with an integer by
 * "=", "<=" or "<" (or the reverse). Past it no later candidate of the same
 * context can pass, so the step may stop there. */
bool positionBound(IntT step, long long &bound) {
  const hb_XPathNodeT &s = node(step);
  if (s.logic == hb_XPATH_TOK_OR) return false;
  bool found = false;
  for (IntT p = s.firstChild; p > 0; p = node(p).nextSibling) {
    const hb_XPathNodeT &n = node(p);
    if (n.type != hb_XPATH_PREDICATE || !n.firstChild) continue;
    IntT a = n.firstChild, b = node(a).nextSibling;
    if (!b || node(b).nextSibling) continue;
    IntT op = n.op ? n.op : hb_XPATH_TOK_EQ;
    long long k = 0;
    bool positionFirst = node(a).type == hb_XPATH_FN_POSITION && integerValue(b, k);
    bool positionSecond = node(b).type == hb_XPATH_FN_POSITION && integerValue(a, k);
    if (!positionFirst && !positionSecond) continue;
    IntT atMost = positionFirst ? hb_XPATH_TOK_LE : hb_XPATH_TOK_GE;
    IntT below = positionFirst ? hb_XPATH_TOK_LT : hb_XPATH_TOK_GT;
    if (op == below)
      --k;
    else if (op != hb_XPATH_TOK_EQ && op != atMost)
      continue;
    if (!found || k < bound) bound = k;
    found = true;
  }
  return found;
}

/* Whether an operand is position(), last() or a literal read as an integer. */
bool countOperand(IntT index) {
  IntT type = node(index).type;
  long long ignored = 0;
  return type == hb_XPATH_FN_POSITION || type == hb_XPATH_FN_LAST || integerValue(index, ignored);
}

/* Whether a predicate compares position() or last() with an integer or with
 * one another by =, !=, <, <=, > or >=: both sides are then numbers, and the
 * comparison is one of integers. */
bool comparesCounts(IntT step, IntT predicate) {
  const hb_XPathNodeT &n = node(predicate);
  if (n.type != hb_XPATH_PREDICATE || n.parent != step || n.firstChild <= 0) return false;
  IntT a = n.firstChild, b = node(a).nextSibling;
  if (b <= 0 || node(b).nextSibling > 0 || !countOperand(a) || !countOperand(b)) return false;
  // position() and last() find their step through their parents.
  if (node(a).parent != predicate || node(b).parent != predicate) return false;
  if (node(a).type != hb_XPATH_FN_POSITION && node(a).type != hb_XPATH_FN_LAST &&
      node(b).type != hb_XPATH_FN_POSITION && node(b).type != hb_XPATH_FN_LAST)
    return false;
  IntT op = n.op ? n.op : hb_XPATH_TOK_EQ;
  return op >= hb_XPATH_TOK_EQ && op <= hb_XPATH_TOK_LE;
}

/* The value of a count operand for the step's candidate; position() and last()
 * keep it in their nodes, as their own turn would. */
long long countValue(IntT step, IntT index) {
  hb_XPathNodeT &n = node(index);
  if (n.type == hb_XPATH_FN_POSITION || n.type == hb_XPATH_FN_LAST)
    return n.number = hb_XPathStepPosition(step, n.type == hb_XPATH_FN_LAST);
  long long value = 0;
  integerValue(index, value);
  return value;
}

/* The verdict of a count predicate (see comparesCounts) for the step's candidate. */
bool countComparison(IntT step, IntT predicate) {
  const hb_XPathNodeT &n = node(predicate);
  long long a = countValue(step, n.firstChild);
  long long b = countValue(step, node(n.firstChild).nextSibling);
  return hb_XPathCompareInts(static_cast<IntT>(a), static_cast<IntT>(b), n.op ? n.op : hb_XPATH_TOK_EQ) != 0;
}

/* The navigator of one call: the frame and the turn of each node. */
class Navigator {
 public:
  Navigator(hb_XPathSeqT sequence, Frame &frame) : seq_(sequence), f_(frame) {}

  /* Visit the current node and choose the next; false for a critical stop. */
  bool turn(IntT &current) {
    IntT type = node(current).type;
    bool up = hb_gWalkStep == hb_WALK_UP;
    switch (type) {
      case hb_XPATH_NODE_HANDLERS:
        return handlers(current, up);
      case hb_XPATH_NODE_HANDLER:
        return step(current, up);
      case hb_XPATH_FN_POSITION:
      case hb_XPATH_FN_LAST: {
        IntT step = hb_XPathGetHandlerNode(current, 4);
        if (!step) return stop(type == hb_XPATH_FN_POSITION ? kPositionFailed : kLastFailed);
        // Kept as a number: the operands that read it compare it as its decimal text.
        node(current).number = hb_XPathStepPosition(step, type == hb_XPATH_FN_LAST);
        return goUp(current);
      }
      case hb_XPATH_TERM:
        if (!up) return goDown(current, node(current).firstChild);
        hb_XPathCopyOperand(current, f_.lastVisited);
        return goUp(current);
      case hb_XPATH_PREDICATE:
      case hb_XPATH_FN_NOT:
        return test(current, up);
      default:
        if (isFunction(type)) return test(current, up);
        return goUp(current);  // literals
    }
  }

 private:
  bool stop(ConStringT message) {
    hb_XPathMessage(message);
    return false;
  }

  bool goUp(IntT &current) {
    hb_gWalkStep = hb_WALK_UP;
    current = node(current).parent;
    return true;
  }

  bool goDown(IntT &current, IntT child) {
    hb_gWalkStep = hb_WALK_DOWN;
    node(child).candidateCount = node(current).candidateCount;
    current = child;
    return true;
  }

  /* Go back into a path's last step for its next candidate. */
  bool resume(IntT &current, IntT last) {
    load(f_, last);
    f_.resuming = true;
    hb_gWalkStep = hb_WALK_DOWN;
    current = last;
    return true;
  }

  /* A NODE HANDLERS: start or resume its path; on return take its result. */
  bool handlers(IntT &current, bool up) {
    hb_XPathNodeT &h = node(current);
    IntT first = h.firstChild, last = h.lastChild;
    if (up) {
      if (node(first).candidate == hb_XPATH_NOTHING) {
        h.resultElement = hb_XPATH_NOTHING;  // the path is spent
      } else {
        if (h.parent == seq_) checkDuplicate(last);
        if (f_.run > hb_XPATH_DUPLICATE_RUN_LIMIT) return stop(kEndlessLoop);
        h.resultElement = node(last).candidate;
        h.resultAttribute = node(last).attributeIndex;
        h.resultDocument = node(last).document;
      }
      if (!f_.duplicate) return goUp(current);
    }
    if (h.resultElement == hb_XPATH_NOTHING) return stop(kSpentEntered);
    if (h.resultElement == hb_XPATH_START && !f_.duplicate) {
      node(first).candidateCount = 0;
      hb_gWalkStep = hb_WALK_DOWN;
      current = first;
      return true;
    }
    return resume(current, last);
  }

  /* Set the duplicate flag when the last step's candidate was returned before
   * in this iteration. A step that yields the same candidate again and again
   * without starting afresh is stuck, so such a run is counted; a run of
   * different candidates returned before is an ordinary skip and is never
   * counted, and each fresh start of the step begins a new run (see step). */
  void checkDuplicate(IntT last) {
    const hb_XPathNodeT &s = node(last);
    Match m = {s.candidate, s.attributeIndex, s.document};
    f_.duplicate = matchedOf(seq_).contains(m);
    if (!f_.duplicate) {
      f_.run = 0;
    } else if (f_.run > 0 && m == f_.runMatch) {
      ++f_.run;
    } else {
      f_.run = 1;
      f_.runMatch = m;
    }
  }

  /* Whether a step is the last step of one of the sequence's own paths. */
  bool isReturnedStep(IntT step) {
    IntT h = node(step).parent;
    return h > 0 && node(h).type == hb_XPATH_NODE_HANDLERS && node(h).parent == seq_ &&
           node(h).lastChild == step;
  }

  /* Whether a step is a step before the last of one of the sequence's own paths. */
  bool isEarlierStep(IntT step) {
    IntT h = node(step).parent;
    return h > 0 && node(h).type == hb_XPATH_NODE_HANDLERS && node(h).parent == seq_ &&
           node(h).lastChild != step;
  }

  /* Count an earlier step's yield made without a fresh start; false once it
   * gave its last candidate again more than the limit allows in a row. Such a
   * step is stuck: each yield starts the last step afresh from the same
   * candidate, so neither the duplicate runs nor the iteration would end. A
   * correct step never yields a candidate twice from one start. */
  bool countRepeat(IntT step, const Match &last, const Match &now) {
    if (!(now == last)) {
      if (f_.repeatingStep == step) f_.repeats = 0;
      return true;
    }
    if (f_.repeatingStep != step) {
      f_.repeatingStep = step;
      f_.repeats = 0;
    }
    return ++f_.repeats <= hb_XPATH_DUPLICATE_RUN_LIMIT;
  }

  /* A location step: its predicates' results, then its next candidate. */
  bool step(IntT &current, bool up) {
    hb_XPathNodeT &s = node(current);
    IntT from = f_.lastVisited;
    if (up && from > 0 && node(from).parent == current && node(from).type == hb_XPATH_PREDICATE) {
      bool yes = hb_StrEqual(node(from).value, "true");
      bool orLogic = s.logic == hb_XPATH_TOK_OR;
      IntT next = node(from).nextSibling;
      if (next && node(next).type != hb_XPATH_PREDICATE) next = 0;
      if (yes && (!next || orLogic)) return moveOn(current, f_.candidate);
      if (next && (yes != orLogic)) return goDown(current, next);
    }
    // Many contexts of an earlier step may lead the last step to one candidate
    // (the parent of many siblings): those are separate runs, not a stuck one.
    if (s.firstVisit && isReturnedStep(current)) f_.run = 0;
    for (;;) {
      IntT before = hb_gWalkStep;
      bool fresh = s.firstVisit != 0;
      Match last = {s.candidate, s.attributeIndex, s.document};
      F_ObjHandleT result = evalAxis(f_, current);
      if (result != 0) {
        hb_gWalkStep = hb_WALK_DOWN;
        if (result != hb_XPATH_NOTHING) ++s.candidateCount;
      } else {
        hb_gWalkStep = before;
      }
      s.firstVisit = 0;
      if (result != 0 && result != hb_XPATH_NOTHING && !fresh && isEarlierStep(current) &&
          !countRepeat(current, last, {result, f_.attribute, f_.doc}))
        return stop(kEndlessLoop);
      if (result != 0 && result != hb_XPATH_NOTHING && pastBound(current, result)) result = hb_XPATH_NOTHING;
      if (result == hb_XPATH_NOTHING) {
        s.candidate = hb_XPATH_NOTHING;
        s.firstVisit = 1;
        hb_gWalkStep = hb_WALK_UP;
        current = s.prevSibling ? s.prevSibling : s.parent;
        return true;
      }
      if (result == 0 || !countsOnly(current)) return moveOn(current, result);
      // Predicates that only compare counts are decided here, with the
      // verdicts their nodes would reach; the step goes on as it does on its
      // way back from them: past them with the candidate, or to its next one.
      hb_gWalkStep = hb_WALK_UP;
      if (countVerdicts(current, result)) return moveOn(current, result);
    }
  }

  /* Whether every child of a step is a predicate that compares position(),
   * last() or an integer with one another (not two integers). */
  bool countsOnly(IntT step) { return factsOf(step).countsOnly; }

  /* Decide a step's count predicates for its candidate, in order and with the
   * step's logic, as the navigator would on its way through them. */
  bool countVerdicts(IntT step, F_ObjHandleT candidate) {
    hb_XPathNodeT &s = node(step);
    f_.candidate = candidate;
    s.candidate = candidate;
    s.attributeIndex = f_.attribute;
    s.document = f_.doc;
    bool orLogic = s.logic == hb_XPATH_TOK_OR;
    for (IntT p = s.firstChild; p > 0;) {
      bool yes = countComparison(step, p);
      hb_XPathSetText(&node(p).value, yes ? "true" : "false");
      IntT next = node(p).nextSibling;
      if (yes && (!next || orLogic)) return true;
      if (!next || yes == orLogic) return false;
      p = next;
    }
    return false;
  }

  /* Whether a step's new candidate is past the bound of its predicates on
   * position(), so that neither it nor any later one can pass. The position is
   * the one the predicates will read, counted once for the call. */
  bool pastBound(IntT step, F_ObjHandleT candidate) {
    hb_XPathNodeT &s = node(step);
    long long bound = 0;
    if (!positionGrows(s.axis) || !boundOf(step, bound)) return false;
    s.candidate = candidate;
    s.attributeIndex = f_.attribute;
    s.document = f_.doc;
    return hb_XPathStepPosition(step, 0) > bound;
  }

  /* Keep the step's candidate and go on: into its predicates, to the next
   * step, or up to its path. */
  bool moveOn(IntT &current, F_ObjHandleT candidate) {
    hb_XPathNodeT &s = node(current);
    f_.candidate = candidate;
    s.candidate = candidate;
    s.attributeIndex = f_.attribute;
    s.document = f_.doc;
    F_ObjHandleT handedOn = isFlowAxis(s.axis) ? 0 : candidate;
    IntT count = s.candidateCount;
    IntT next = hb_XPathWalkNext(current);
    if (hb_gWalkStep != hb_WALK_UP) {
      f_.context = handedOn;
      f_.candidate = handedOn;
      node(next).candidateCount = hb_gWalkStep == hb_WALK_NEXT ? 0 : count;
    }
    current = next;
    return true;
  }

  /* A PREDICATE, not() or another function: evaluate its operands in turn. */
  bool test(IntT &current, bool up) {
    hb_XPathNodeT &n = node(current);
    if (!up) return goDown(current, n.firstChild);
    IntT child = f_.lastVisited;
    hb_XPathCopyOperand(current, child);
    IntT verdict =
        n.type == hb_XPATH_FN_NOT ? hb_XPathEvalNot(current) : hb_XPathEvalPredicate(f_.doc, current, child);
    IntT second = n.firstChild ? node(n.firstChild).nextSibling : 0;
    switch (verdict) {
      case hb_XPATH_VERDICT_FALSE:
      case hb_XPATH_VERDICT_TRUE:
        hb_XPathResetTree(current, 1, 0);
        hb_XPathSetText(&n.value, verdict == hb_XPATH_VERDICT_TRUE ? "true" : "false");
        return goUp(current);
      case hb_XPATH_VERDICT_NEXT_FIRST:
        return goDown(current, n.firstChild);
      case hb_XPATH_VERDICT_START_SECOND:
      case hb_XPATH_VERDICT_NEXT_SECOND: {
        if (!second) return stop(kVerdictFailed);
        if (verdict == hb_XPATH_VERDICT_START_SECOND) {
          IntT path = node(second).type == hb_XPATH_TERM ? node(second).firstChild : second;
          if (path > 0 && node(path).type == hb_XPATH_NODE_HANDLERS) hb_XPathResetTree(path, 1, 0);
        }
        hb_gWalkStep = hb_WALK_NEXT;
        current = second;
        return true;
      }
      default:
        return stop(kVerdictFailed);
    }
  }

  /* positionBound of a step. */
  bool boundOf(IntT step, long long &bound) {
    const StepFacts &facts = factsOf(step);
    bound = facts.bound;
    return facts.hasBound;
  }

  /* What the call works out once about a step: the predicates and their
   * literals do not change within it. The first steps met are kept; any
   * further one is worked out at each use. A step without predicates neither
   * counts only nor has a bound: it needs no facts and takes no place. */
  struct StepFacts {
    IntT step;
    bool countsOnly;
    bool hasBound;
    long long bound;
  };
  const StepFacts &factsOf(IntT step) {
    static const StepFacts kNoFacts{0, false, false, 0};
    if (node(step).firstChild <= 0) return kNoFacts;
    for (size_t i = 0; i < stepFactsUsed_; ++i)
      if (stepFacts_[i].step == step) return stepFacts_[i];
    StepFacts facts{step, true, false, 0};
    for (IntT p = node(step).firstChild; p > 0 && facts.countsOnly; p = node(p).nextSibling)
      facts.countsOnly = comparesCounts(step, p);
    facts.hasBound = positionBound(step, facts.bound);
    StepFacts &slot = stepFactsUsed_ < std::size(stepFacts_) ? stepFacts_[stepFactsUsed_++] : spareFacts_;
    return slot = facts;
  }

  hb_XPathSeqT seq_;
  Frame &f_;
  StepFacts stepFacts_[8];
  StepFacts spareFacts_{};
  size_t stepFactsUsed_ = 0;
};

}  // namespace

hb_XPathStepOverrideT hb_gXPathStepOverride = nullptr;

/*
 * Return the next match of a compiled expression, or 0 when there is none:
 * evaluated in the document (or book) from the context element (0: from the
 * document level of the flow, 0 the main flow). A call with another context
 * element than the last starts the iteration afresh; with the same one it
 * continues. OUT: *outDoc and *outAttributeIndex (either may be NULL) are 0 at
 * entry and, on a match, its document and attribute index (-1 for an element).
 * hb_gError is 0, or 105 when the last match ended at the document level and
 * cannot be resumed. An invalid sequence number or a critical stop shows an
 * alert and gives 0; the caller's walk step is put back on every way out.
 */
F_ObjHandleT hb_FindNextNodeWithXpath(F_ObjHandleT doc, hb_XPathSeqT sequence, F_ObjHandleT context,
                                      F_ObjHandleT flow, F_ObjHandleT *outDoc, IntT *outAttributeIndex) {
  hb_gError = hb_ERR_NONE;
  if (outDoc) *outDoc = 0;
  if (outAttributeIndex) *outAttributeIndex = 0;
  if (!hb_gXPathTableAllocated || sequence <= 0 || sequence >= hb_gXPathNodeCount ||
      node(sequence).type != hb_XPATH_SEQUENCE || node(sequence).firstChild <= 0) {
    hb_XPathMessage(kNoSequence);
    return 0;
  }
  // The caller may have changed the document since the last call, and nothing
  // tells us so: position() and last() count afresh in every call, and tags,
  // node tests and attributes are read afresh.
  CallReads reads(sequence);
  IntT handlers = node(sequence).firstChild;
  IntT last = node(handlers).lastChild;
  Frame f;
  f.call = {doc, context, flow, node(node(handlers).firstChild).axis};
  f.unchanged = reads.unchanged();
  if (context != node(sequence).context) {
    hb_XPathResetSequence(sequence, 0);
    node(sequence).context = context;
  }
  IntT current = handlers;
  F_ObjHandleT result = node(handlers).resultElement;
  if (result == hb_XPATH_NOTHING) return 0;
  if (result == hb_XPATH_START) {
    f.doc = doc;
    f.context = context;
    f.candidate = context;
    f.attribute = node(sequence).attributeIndex;
  } else {
    current = last;
    if (node(last).candidate == 0) {
      hb_gError = hb_ERR_XPATH_ENDED;
      return 0;
    }
    load(f, last);
    f.resuming = true;
  }
  WalkStepKept kept;
  hb_gWalkStep = hb_WALK_DOWN;
  hb_gWalkEnabled = 1;
  Navigator navigator(sequence, f);
  while (current > 0 && current != sequence) {
    f.duplicate = false;
    if (hb_gWalkStep == hb_WALK_UP) {
      load(f, current);
    } else {
      if (!f.resuming) f.context = f.candidate;
      store(f, current);
    }
    f.resuming = false;
    IntT visited = current;
    if (!navigator.turn(current)) return 0;
    f.lastVisited = visited;
  }
  hb_XPathNodeT &h = node(handlers);
  if (h.resultElement < hb_XPATH_MIN_ELEMENT_ID) return 0;
  hb_XPathNodeT &s = node(sequence);
  hb_XPathPushMatch(&s.matchedElements, h.resultElement);
  hb_XPathPushMatch(&s.matchedAttributes, static_cast<UIntT>(h.resultAttribute));
  hb_XPathPushMatch(&s.matchedDocuments, h.resultDocument);
  matchedOf(sequence).insert({h.resultElement, h.resultAttribute, h.resultDocument});
  s.resultElement = h.resultElement;
  s.resultAttribute = h.resultAttribute;
  s.resultDocument = h.resultDocument;
  if (outDoc) *outDoc = h.resultDocument;
  if (outAttributeIndex) *outAttributeIndex = h.resultAttribute;
  return h.resultElement;
}

/*
 * Start a pass: calls of hb_FindNextNodeWithXpath between which no caller code
 * runs, so that the document cannot change between them. What the calls read
 * (positions and last() counted among siblings, definitions looked up by name,
 * tags, attributes, the root) is kept from one call to the next until the
 * pass ends, except when a call opens a document (fmchap::, fmfile::), since
 * the opening notifies the plug-in. Passes nest; each start needs its end.
 */
void hb_XPathBeginPass(void) {
  if (gPassDepth++ == 0) forgetReads();
}

/* End a pass (see hb_XPathBeginPass); the outermost end forgets what it read. */
void hb_XPathEndPass(void) {
  if (gPassDepth > 0 && --gPassDepth == 0) forgetReads();
}

/*
 * Put one node back into its unevaluated state: no context, candidate or
 * document (104), no attribute, no candidates counted; a SEQUENCE forgets its
 * matches, a path its result, a step its visits and counts, a test its
 * operands. With `restoreParameters` a step's node test and a literal's value
 * become their parameter reference again.
 */
void hb_XPathResetNode(IntT index, IntT restoreParameters) {
  if (!hb_gXPathTableAllocated || index <= 0 || index >= hb_gXPathNodeCount) return;
  hb_XPathNodeT &n = node(index);
  n.context = n.candidate = n.document = hb_XPATH_START;
  n.attributeIndex = -1;
  n.candidateCount = 0;
  bool restore = restoreParameters && !hb_StrIsEmpty(n.parameterName);
  switch (n.type) {
    case hb_XPATH_SEQUENCE:
      for (F_UIntsT *list : {&n.matchedElements, &n.matchedAttributes, &n.matchedDocuments}) {
        hb_UIntsFree(list);
        hb_XPathPushMatch(list, 0);
      }
      matchedOf(index).clear();
      break;
    case hb_XPATH_NODE_HANDLERS:
      n.resultElement = hb_XPATH_START;
      n.resultAttribute = -1;
      break;
    case hb_XPATH_NODE_HANDLER:
      n.firstVisit = 1;
      hb_XPathForgetCounts(index);
      if (restore) hb_StrSet(&n.nodeTest, n.parameterName);
      break;
    case hb_XPATH_PREDICATE:
    case hb_XPATH_FN_NOT:
    case hb_XPATH_FN_CONTAINS:
    case hb_XPATH_FN_CONTAINS_CI:
    case hb_XPATH_FN_STARTS_WITH:
    case hb_XPATH_FN_STARTS_WITH_CI:
      n.secondOperandSource = 0;
      n.secondOperandAttribute = -1;
      n.secondOperandDocument = 0;
      n.secondOperandNode = 0;
      hb_XPathSetText(&n.secondOperandText, "");
      [[fallthrough]];
    case hb_XPATH_TERM:
      n.firstOperandSource = 0;
      n.firstOperandAttribute = -1;
      n.firstOperandDocument = 0;
      n.firstOperandNode = 0;
      hb_XPathSetText(&n.firstOperandText, "");
      break;
    case hb_XPATH_LITERAL_INTEGER:
    case hb_XPATH_LITERAL_STRING:
      if (restore) hb_StrSet(&n.value, n.parameterName);
      break;
    default:
      break;
  }
}

/*
 * Reset every node of the subtree below `index` (and `index` itself with
 * `includeRoot`), as hb_XPathResetNode does. The caller's hb_gWalkStep is put
 * back; the walker is left enabled.
 */
void hb_XPathResetTree(IntT index, IntT includeRoot, IntT restoreParameters) {
  if (!hb_gXPathTableAllocated || index <= 0 || index >= hb_gXPathNodeCount) return;
  IntT saved = hb_gWalkStep;
  if (includeRoot) hb_XPathResetNode(index, restoreParameters);
  hb_gWalkStep = hb_WALK_DOWN;
  for (IntT i = node(index).firstChild; i > 0 && i != index; i = hb_XPathWalkNext(i))
    if (hb_gWalkStep != hb_WALK_UP) hb_XPathResetNode(i, restoreParameters);
  hb_gWalkStep = saved;
  hb_gWalkEnabled = 1;
}
