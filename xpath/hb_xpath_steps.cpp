/*
 * The XPath engine's node test and step routines (see hb_xpath_axes.h). Each
 * routine finds one candidate per call from the step's last one, reading the
 * document only through FDK calls; the navigator keeps the state between calls.
 * The descendant, preceding and following steps drive the element walker; the
 * navigator puts its own direction back after each step. The FrameMaker axes
 * that change the document (fmbook, fmcomp, fmchap, fmfile) are the
 * navigator's, not here.
 */
#include "hb_xpath_axes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_graphics.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_nodes.h"

namespace {

/* Tags read during one navigator call, by element definition: a call meets
 * few definitions, so a short list searched in order. It is emptied at the
 * start of every call, so a definition renamed or a handle reused between
 * calls is read afresh. */
struct Tag {
  F_ObjHandleT doc;
  F_ObjHandleT def;
  std::string tag;
};
std::vector<Tag> gTags;

/* Return the tag of a definition, from the list. */
const std::string &tagOfDef(F_ObjHandleT doc, F_ObjHandleT def) {
  for (const Tag &t : gTags)
    if (t.def == def && t.doc == doc) return t.tag;
  StringT name = F_ApiGetString(doc, def, FP_Name);
  gTags.push_back({doc, def, name ? name : ""});
  hb_StrFree(&name);
  return gTags.back().tag;
}

/* A node test as one call evaluates it: its kind, read from the text once, and
 * the verdicts of the definitions met so far (a small table by definition), so
 * that an element costs one read of its definition. */
enum TestKind { kAnyNode, kText, kTagged, kNamed };
constexpr size_t kVerdictSlots = 64;  // a power of two
struct Verdict {
  uint32_t compiled;  // the compilation the verdict belongs to; any other: the slot is empty
  F_ObjHandleT doc;
  F_ObjHandleT def;
  bool passes;
};
constexpr size_t kSeenSlots = 32;  // indexed by five bits of a hash
struct Seen {
  uint32_t compiled;  // as in Verdict
  F_ObjHandleT doc;
  F_ObjHandleT element;
  bool passes;
};
struct CompiledTest {
  ConStringT text;  // the node test's own string: within a call it neither moves nor changes
  TestKind kind;
  uint32_t compiled;  // a number of its own for each compilation, so old verdicts need no clearing
  // A name's definition in a document, looked up by name once per call: a
  // definition's name is its own, so an element passes when it has that
  // definition. Without one (0) the tags are compared.
  F_ObjHandleT namedDoc;
  F_ObjHandleT namedDef;
  Verdict verdicts[kVerdictSlots];
  // The elements tested lately and their verdicts: counting a position tests
  // again the candidates the step has just tested, and a recount after a
  // resumption the siblings it has just walked.
  Seen seen[kSeenSlots];
};
constexpr size_t kCompiledTests = 8;
CompiledTest gTests[kCompiledTests];
size_t gTestsUsed = 0;
size_t gTestsNext = 0;  // the slot the next test takes once all are used
CompiledTest *gLastTest = nullptr;
uint32_t gCompilations = 0;

/* The attribute lists read last in the call, and their elements: the
 * attribute step reads an element's list once for all of its attributes, and
 * a comparison takes the values from the same read. Two lists, so that both
 * operands of one comparison can be attributes of different elements; the
 * one used less recently gives way. */
struct AttributeRead {
  F_ObjHandleT doc;
  F_ObjHandleT element;  // 0: no list
  F_AttributesT list;
};
AttributeRead gAttributes[2] = {{0, 0, {0, nullptr}}, {0, 0, {0, nullptr}}};
int gAttributesRecent = 0;  // the read used last

TestKind kindOf(ConStringT test) {
  // Only node() and text() take a compare that ignores case: tell them by the first byte.
  char first = static_cast<char>(test[0] | 0x20);
  if (first == 'n' && hb_StrIEqual(test, "node()")) return kAnyNode;
  if (first == 't' && hb_StrIEqual(test, "text()")) return kText;
  if (test[0] == '*' && test[1] == '\0') return kTagged;
  return kNamed;
}

/* The compiled form of a node test for this call. */
CompiledTest &compiled(ConStringT test) {
  if (gLastTest && gLastTest->text == test) return *gLastTest;
  for (size_t i = 0; i < gTestsUsed; ++i)
    if (gTests[i].text == test) return *(gLastTest = &gTests[i]);
  CompiledTest *t = &gTests[gTestsUsed < kCompiledTests ? gTestsUsed++ : gTestsNext++ % kCompiledTests];
  t->text = test;
  t->kind = kindOf(test);
  t->namedDoc = 0;
  t->namedDef = 0;
  if (++gCompilations == 0) {  // the numbers wrapped: clear the old verdicts once
    for (CompiledTest &each : gTests) {
      for (Verdict &v : each.verdicts) v.compiled = 0;
      for (Seen &e : each.seen) e.compiled = 0;
    }
    gCompilations = 1;
  }
  t->compiled = gCompilations;
  return *(gLastTest = t);
}

/* The definitions navigator calls looked up by name, kept from one call to
 * the next by the document and the node test's text: a caller may rename or
 * delete a definition between calls, and a host may give a closed document's
 * id and the numbers of its objects to others, so the first use in a call
 * reads the kept handle's element type and name back, and only an element
 * definition that still bears the name is taken. A document's entries go when
 * the plug-in hears it closed (hb_XPathForgetDocument). A name without a
 * definition is not kept: a definition may be made or renamed to it, which no
 * one read of a handle shows. */
struct KeptDefinition {
  F_ObjHandleT doc;
  std::string name;
  F_ObjHandleT def;
  uint64_t checked;  // the reads (gReads) in which it was last looked up or checked
};
constexpr size_t kKeptDefinitions = 16;
std::vector<KeptDefinition> gKeptDefinitions;  // the one checked least recently gives way
uint64_t gReads = 1;                           // counts the times the reads are forgotten

/* Whether the handle still names an element definition bearing the name in
 * the document: only an element definition has an element type, so a format
 * or any other object of that name is told apart. */
bool definesName(F_ObjHandleT doc, F_ObjHandleT def, ConStringT name) {
  if (FO_KindOf(def) != FO_ElementDef || F_ApiGetInt(doc, def, FP_ElementDefType) == 0) return false;
  StringT now = F_ApiGetString(doc, def, FP_Name);
  bool same = now && std::strcmp(now, name) == 0;
  hb_StrFree(&now);
  return same;
}

/* The definition of the name in the document, or 0: kept from an earlier call
 * when it still bears the name, else looked up and kept. */
F_ObjHandleT keptDefinition(F_ObjHandleT doc, ConStringT name) {
  auto kept = std::find_if(gKeptDefinitions.begin(), gKeptDefinitions.end(), [&](const KeptDefinition &k) {
    return k.doc == doc && k.name[0] == name[0] && std::strcmp(k.name.c_str(), name) == 0;
  });
  if (kept != gKeptDefinitions.end() && (kept->checked == gReads || definesName(doc, kept->def, name))) {
    kept->checked = gReads;
    return kept->def;
  }
  F_ObjHandleT def = F_ApiGetNamedObject(doc, FO_ElementDef, name);
  if (kept != gKeptDefinitions.end()) {
    if (def)
      *kept = {doc, name, def, gReads};
    else
      gKeptDefinitions.erase(kept);
  } else if (def) {
    if (gKeptDefinitions.size() >= kKeptDefinitions)
      gKeptDefinitions.erase(std::min_element(
          gKeptDefinitions.begin(), gKeptDefinitions.end(),
          [](const KeptDefinition &a, const KeptDefinition &b) { return a.checked < b.checked; }));
    gKeptDefinitions.push_back({doc, name, def, gReads});
  }
  return def;
}

}  // namespace

/* Forget the definitions kept for the document, which has closed: its id may
 * be given to another document. */
void hb_XPathForgetDocument(F_ObjHandleT doc) {
  std::erase_if(gKeptDefinitions, [doc](const KeptDefinition &k) { return k.doc == doc; });
}

namespace {

/* The definition named as the test in the document, or 0; FA_errno is kept.
 * Within a navigator call it may come from an earlier call (keptDefinition);
 * an engine routine called on its own looks it up afresh. */
F_ObjHandleT namedDefinition(CompiledTest &t, F_ObjHandleT doc) {
  if (t.namedDoc != doc) {
    IntT savedErrno = FA_errno;
    t.namedDoc = doc;
    if (!doc || !t.text[0])
      t.namedDef = 0;
    else
      t.namedDef = hb_XPathReads::inCall() ? keptDefinition(doc, t.text)
                                           : F_ApiGetNamedObject(doc, FO_ElementDef, t.text);
    FA_errno = savedErrno;
  }
  return t.namedDef;
}

/* Whether an element of the definition (0: untagged) passes the test. A
 * definition always has a name, so "*" takes every one and text() none. */
bool passes(CompiledTest &t, F_ObjHandleT doc, F_ObjHandleT def) {
  if (!def) return t.kind == kText || (t.kind == kNamed && t.text[0] == '\0');
  if (t.kind == kTagged) return true;
  if (t.kind == kText) return false;
  if (F_ObjHandleT named = namedDefinition(t, doc)) return def == named;
  return tagOfDef(doc, def) == t.text;
}

F_ObjHandleT parentOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_ParentElement); }
F_ObjHandleT nextOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_NextSiblingElement); }
F_ObjHandleT prevOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_PrevSiblingElement); }

/* Set hb_gError for a step without a document; true when there is none. */
bool noDocument(F_ObjHandleT doc) {
  hb_gError = doc ? hb_ERR_NONE : hb_ERR_NO_DOC;
  return !doc;
}

}  // namespace

/* Forget the tags, node tests and attributes read in the call; the navigator
 * calls this at the start and end of each call (through hb_XPathForgetCounts). */
void hb_XPathForgetTags(void) {
  ++gReads;  // the kept definitions are checked again at their next use
  gTags.clear();
  for (AttributeRead &r : gAttributes) {
    if (!r.element && !r.list.val) continue;
    F_ApiDeallocateAttributes(&r.list);
    r = {0, 0, {0, nullptr}};
  }
  gTestsUsed = 0;
  gTestsNext = 0;
  gLastTest = nullptr;
}

/*
 * Return the element's attribute list as the call read it (read now when the
 * call has not read it yet); it stays the call's, valid until the call ends or
 * the lists of two other elements are read. Called outside any engine routine,
 * it forgets every earlier read first and reads the list now; the list stays
 * valid until the next engine routine starts.
 */
const F_AttributesT *hb_XPathCallAttributes(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!hb_XPathReads::underWay()) hb_XPathForgetTags();
  for (int i = 0; i < 2; ++i) {
    AttributeRead &r = gAttributes[(gAttributesRecent + i) % 2];
    if (r.element && r.element == element && r.doc == doc) {
      gAttributesRecent = (gAttributesRecent + i) % 2;
      return &r.list;
    }
  }
  gAttributesRecent = 1 - gAttributesRecent;
  AttributeRead &r = gAttributes[gAttributesRecent];
  F_ApiDeallocateAttributes(&r.list);
  r = {doc, element, F_ApiGetAttributes(doc, element)};
  return &r.list;
}

namespace {

/* Whether an element of the definition (0: untagged) passes a compiled test,
 * from the call's table of verdicts. */
bool verdictOf(CompiledTest &t, F_ObjHandleT doc, F_ObjHandleT def) {
  if (!def) return passes(t, doc, 0);
  Verdict &v = t.verdicts[(def * 2654435761u >> 7) & (kVerdictSlots - 1)];
  if (v.compiled != t.compiled || v.def != def || v.doc != doc)
    v = {t.compiled, doc, def, passes(t, doc, def)};
  return v.passes;
}

/* Whether an element passes a compiled test, from its definition's verdict. */
bool passesByDefinition(CompiledTest &t, F_ObjHandleT doc, F_ObjHandleT element) {
  return verdictOf(t, doc, F_ApiGetId(doc, element, FP_ElementDef));
}

Seen &seenSlot(CompiledTest &t, F_ObjHandleT element) {
  return t.seen[static_cast<uint32_t>(element * 2654435761u) >> 27];  // the top five bits
}

/* hb_XPathNodeTestMatches on a compiled test: an element tested lately in the
 * call is not read again. */
bool testMatches(CompiledTest &t, F_ObjHandleT doc, F_ObjHandleT element) {
  if (t.kind == kAnyNode) return true;
  Seen &seen = seenSlot(t, element);
  if (seen.compiled == t.compiled && seen.element == element && seen.doc == doc) return seen.passes;
  bool verdict = passesByDefinition(t, doc, element);
  seen = {t.compiled, doc, element, verdict};
  return verdict;
}

}  // namespace

/*
 * Return 1 when the element passes the node test: "node()" every element,
 * "text()" an element without a tag, "*" every element with a tag, any other
 * test the element whose tag equals it byte for byte. 0 for element 0.
 */
IntT hb_XPathNodeTestMatches(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest) {
  hb_XPathReads reads;
  if (!element) return 0;
  return testMatches(compiled(nodeTest ? nodeTest : ""), doc, element) ? 1 : 0;
}

/*
 * Return 1 when elements of the type carry the fmprop:: property of the code:
 * graphics ImportObFile, table parts TblTag, cross-references the XRef
 * properties, markers the marker properties, every element the others. A code
 * of -1 (no property) accepts every type. This routine cannot fail.
 */
IntT hb_XPathFmPropApplies(IntT code, IntT elementType) {
  switch (code) {
    case hb_XPATH_FMPROP_IMPORT_OB_FILE:
      return elementType == FV_ElemGraphic;
    case hb_XPATH_FMPROP_TBL_TAG:
      return elementType >= FV_ElemTable && elementType <= FV_ElemTableCell;
    case hb_XPATH_FMPROP_XREF_NAME:
    case hb_XPATH_FMPROP_XREF_SRC_TEXT:
    case hb_XPATH_FMPROP_XREF_SRC_FILE:
      return elementType == FV_ElemXRef;
    case hb_XPATH_FMPROP_M_TYPE_NAME:
    case hb_XPATH_FMPROP_M_TEXT:
      return elementType == FV_ElemMarker;
    default:
      return 1;
  }
}

/*
 * Return the next child candidate: on the first visit (candidate equal to the
 * context) the context's first child that passes, later the next sibling of
 * the last candidate that passes. At the document level (no context, no
 * candidate) the root element when it passes; a later visit there gives
 * hb_XPATH_NOTHING, as does a root of hb_XPATH_NO_ROOT. 0 and hb_gError 200
 * without a document.
 */
F_ObjHandleT hb_XPathStepChild(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                               F_ObjHandleT root, ConStringT nodeTest) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  F_ObjHandleT e = 0;
  if (context && candidate == context) {
    e = F_ApiGetId(doc, context, FP_FirstChildElement);
  } else if (candidate && context) {
    e = nextOf(doc, candidate);
  } else if (!candidate && !context) {
    if (root == hb_XPATH_NO_ROOT || !root) return hb_XPATH_NOTHING;
    return hb_XPathNodeTestMatches(doc, root, nodeTest) ? root : hb_XPATH_NOTHING;
  } else {
    return hb_XPATH_NOTHING;
  }
  // The test is compiled once for the whole run of siblings.
  CompiledTest &t = compiled(nodeTest ? nodeTest : "");
  for (; e; e = nextOf(doc, e))
    if (testMatches(t, doc, e)) return e;
  return hb_XPATH_NOTHING;
}

/*
 * Return the element when it passes the node test, else hb_XPATH_NOTHING; the
 * step's first-visit flag is cleared. 0 and hb_gError 200 without a document.
 */
F_ObjHandleT hb_XPathStepSelf(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest, IntT *firstVisit) {
  hb_XPathReads reads;
  if (firstVisit) *firstVisit = 0;
  if (noDocument(doc)) return 0;
  return hb_XPathNodeTestMatches(doc, element, nodeTest) ? element : hb_XPATH_NOTHING;
}

/*
 * Return the next descendant that passes, walking the context's subtree in
 * pre-order: on the first visit of descendant-or-self the context itself
 * first; later visits continue after the last candidate. At the document level
 * the walk starts at the root element and includes it. The walk ends, with
 * hb_XPATH_NOTHING, at the context's parent or next sibling, or above the
 * root. Sets hb_gWalkStep. 0 and hb_gError 200 without a document.
 */
F_ObjHandleT hb_XPathStepDescendant(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                                    F_ObjHandleT root, ConStringT nodeTest, IntT orSelf, IntT firstVisit) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  F_ObjHandleT e = candidate;
  bool includeStart = firstVisit && orSelf;
  if (!candidate) {
    if (!root || root == hb_XPATH_NO_ROOT) return hb_XPATH_NOTHING;
    e = root;
    includeStart = true;
  }
  F_ObjHandleT stopParent = context ? parentOf(doc, context) : 0;
  F_ObjHandleT stopNext = context ? nextOf(doc, context) : 0;
  hb_gWalkStep = hb_WALK_DOWN;
  if (!includeStart) e = hb_WalkNext(doc, e);
  if (!hb_gWalkEnabled) {  // the walker stays put: only the first element is seen
    if (e && e != stopParent && e != stopNext && hb_XPathNodeTestMatches(doc, e, nodeTest)) return e;
    return hb_XPATH_NOTHING;
  }
  // The walker's steps, taken here with the direction in a local: each
  // element is tested once, by its definition, and the verdict of the last
  // definition met is at hand, as siblings often share it. The candidate's
  // verdict is kept for the position() or last() that may test it again.
  CompiledTest &t = compiled(nodeTest ? nodeTest : "");
  IntT step = hb_gWalkStep;
  F_ObjHandleT lastDef = 0;
  bool lastPasses = false;
  while (e && e != stopParent && e != stopNext) {
    if (step != hb_WALK_UP) {
      bool verdict = t.kind == kAnyNode;
      if (!verdict) {
        F_ObjHandleT def = F_ApiGetId(doc, e, FP_ElementDef);
        if (!def || def != lastDef) {
          lastPasses = verdictOf(t, doc, def);
          lastDef = def;
        }
        verdict = lastPasses;
      }
      if (verdict) {
        hb_gWalkStep = step;
        if (t.kind != kAnyNode) seenSlot(t, e) = {t.compiled, doc, e, true};
        return e;
      }
      if (F_ObjHandleT first = F_ApiGetId(doc, e, FP_FirstChildElement)) {
        step = hb_WALK_DOWN;
        e = first;
        continue;
      }
    }
    if (F_ObjHandleT next = F_ApiGetId(doc, e, FP_NextSiblingElement)) {
      step = hb_WALK_NEXT;
      e = next;
    } else {
      step = hb_WALK_UP;
      e = F_ApiGetId(doc, e, FP_ParentElement);
    }
  }
  hb_gWalkStep = step;
  return hb_XPATH_NOTHING;  // the subtree is done (never the document level)
}

/*
 * Return the next ancestor that passes: from the candidate's parent (from the
 * candidate itself on the first visit of ancestor-or-self) upwards; with
 * `parentOnly` only the first element looked at counts. hb_XPATH_NOTHING when
 * none passes; 0 for candidate 0. 0 and hb_gError 200 without a document.
 */
F_ObjHandleT hb_XPathStepAncestor(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest, IntT orSelf,
                                  IntT parentOnly, IntT firstVisit) {
  hb_XPathReads reads;
  if (noDocument(doc) || !candidate) return 0;
  F_ObjHandleT e = orSelf && firstVisit ? candidate : parentOf(doc, candidate);
  for (; e; e = parentOf(doc, e)) {
    if (hb_XPathNodeTestMatches(doc, e, nodeTest)) return e;
    if (parentOnly) break;
  }
  return hb_XPATH_NOTHING;
}

/*
 * Return the nearest previous sibling of the candidate that passes;
 * hb_XPATH_NOTHING when none or for candidate 0. 0 and hb_gError 200 without a
 * document.
 */
F_ObjHandleT hb_XPathStepPrecedingSibling(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  if (!candidate) return hb_XPATH_NOTHING;
  for (F_ObjHandleT e = prevOf(doc, candidate); e; e = prevOf(doc, e))
    if (hb_XPathNodeTestMatches(doc, e, nodeTest)) return e;
  return hb_XPATH_NOTHING;
}

/*
 * Return the next element of the preceding (kind 1) or following (kind 2) axis
 * that passes, in document order: the previous (next) siblings of the context
 * and their subtrees, never beyond the context's parent; with `siblingsOnly`
 * (following-sibling) the next siblings alone. The first visit starts at the
 * parent's first child (at the next sibling); later visits take one walker step
 * from the last candidate, into its children unless only siblings count.
 * hb_XPATH_NOTHING when the axis is done or for candidate 0. Sets
 * hb_gWalkStep, but for following-sibling, which reads the next siblings
 * without the walker. 0 and hb_gError 200 without a document.
 */
F_ObjHandleT hb_XPathStepPrecedingOrFollowing(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                                              ConStringT nodeTest, IntT kind, IntT siblingsOnly,
                                              IntT firstVisit) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  if (!candidate || !context) return hb_XPATH_NOTHING;
  if (siblingsOnly && kind == hb_XPATH_FOLLOWING) {
    // The walker would take the same next siblings, up to the parent.
    for (F_ObjHandleT e = nextOf(doc, firstVisit ? context : candidate); e; e = nextOf(doc, e))
      if (hb_XPathNodeTestMatches(doc, e, nodeTest)) return e;
    return hb_XPATH_NOTHING;
  }
  F_ObjHandleT parent = parentOf(doc, context);
  F_ObjHandleT e = 0;
  bool testFirst = false;
  if (firstVisit) {
    if (kind == hb_XPATH_PRECEDING) {
      if (!prevOf(doc, context) || !parent) return hb_XPATH_NOTHING;
      e = F_ApiGetId(doc, parent, FP_FirstChildElement);
    } else {
      e = nextOf(doc, context);
      if (!e) return hb_XPATH_NOTHING;
    }
    testFirst = true;
  } else {
    // A later visit continues from the last candidate: into its subtree,
    // whatever the navigator's own direction left in the walker.
    hb_gWalkStep = siblingsOnly ? hb_WALK_UP : hb_WALK_DOWN;
    e = hb_WalkNext(doc, candidate);
  }
  while (e && e != context && e != parent) {
    if ((testFirst || hb_gWalkStep != hb_WALK_UP) && hb_XPathNodeTestMatches(doc, e, nodeTest)) return e;
    if (!hb_gWalkEnabled) break;  // the walker stays put: only the first element is seen
    testFirst = false;
    if (siblingsOnly) hb_gWalkStep = hb_WALK_UP;
    e = hb_WalkNext(doc, e);
  }
  return hb_XPATH_NOTHING;
}

/*
 * Return the element for its next attribute after *attributeIndex whose name
 * equals the node test ("node()" and "*" take any), with *attributeIndex set to
 * that attribute's index; none: *attributeIndex -1 and hb_XPATH_NOTHING. 0 and
 * hb_gError 200 without a document, 201 without an element.
 */
F_ObjHandleT hb_XPathStepAttribute(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest,
                                   IntT *attributeIndex) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  if (!element) {
    hb_gError = hb_ERR_NO_ELEMENT;
    return 0;
  }
  ConStringT test = nodeTest ? nodeTest : "";
  bool any = hb_StrIEqual(test, "node()") || hb_StrEqual(test, "*");
  IntT start = attributeIndex && *attributeIndex >= 0 ? *attributeIndex + 1 : 0;
  const F_AttributesT *list = hb_XPathCallAttributes(doc, element);
  IntT found = -1;
  for (IntT i = start; i < static_cast<IntT>(list->len) && found < 0; ++i)
    if (any || hb_StrEqual(list->val[i].name ? list->val[i].name : "", test)) found = i;
  if (attributeIndex) *attributeIndex = found;
  return found >= 0 ? element : hb_XPATH_NOTHING;
}

/*
 * Return the element when its element type carries the property the node test
 * names (a name that is no property accepts every element), else
 * hb_XPATH_NOTHING; the first-visit flag is cleared. 0 and hb_gError 200
 * without a document.
 */
F_ObjHandleT hb_XPathStepFmProp(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest,
                                IntT *firstVisit) {
  hb_XPathReads reads;
  if (firstVisit) *firstVisit = 0;
  if (noDocument(doc)) return 0;
  if (!element) return hb_XPATH_NOTHING;
  IntT type = F_ApiGetInt(doc, element, FP_ElementType);
  return hb_XPathFmPropApplies(hb_XPathFmPropCode(nodeTest), type) ? element : hb_XPATH_NOTHING;
}

/*
 * Return the next flow of the document named exactly as the node test (there
 * is no wildcard) whose first text frame lies on a page of the kind (FO_BodyPage,
 * FO_MasterPage, FO_RefPage; hb_XPATH_ANY_PAGE any): after the candidate when it
 * is a flow, else from the first flow. *root receives the flow's highest-level
 * element (hb_XPATH_NO_ROOT when it has none). hb_XPATH_NOTHING when no flow
 * qualifies. 0 and hb_gError 200 without a document.
 */
F_ObjHandleT hb_XPathStepFlow(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest, IntT pageKind,
                              F_ObjHandleT *root) {
  hb_XPathReads reads;
  if (noDocument(doc)) return 0;
  F_ObjHandleT flow = candidate && FO_KindOf(candidate) == FO_Flow
                          ? F_ApiGetId(doc, candidate, FP_NextFlowInDoc)
                          : F_ApiGetId(0, doc, FP_FirstFlowInDoc);
  for (; flow; flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc)) {
    StringT name = F_ApiGetString(doc, flow, FP_Name);
    bool named = hb_StrEqual(name ? name : "", nodeTest ? nodeTest : "") && name && *name;
    hb_StrFree(&name);
    if (!named) continue;
    if (pageKind != hb_XPATH_ANY_PAGE) {
      F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
      F_ObjHandleT page = frame ? hb_PageOfGraphic(doc, frame) : 0;
      if (!page || static_cast<IntT>(FO_KindOf(page)) != pageKind) continue;
    }
    if (root) {
      F_ObjHandleT top = F_ApiGetId(doc, flow, FP_HighestLevelElement);
      *root = top ? top : hb_XPATH_NO_ROOT;
    }
    return flow;
  }
  return hb_XPATH_NOTHING;
}
