/*
 * The XPath engine's predicates, functions and comparisons (see
 * hb_xpath_predicates.h). Comparisons are existential over all pairs of
 * values; numbers compare as numbers only when both sides are plain decimal
 * integers, everything else byte for byte. Values are read in the document of
 * the operand's own result, which an fmchap:: or fmfile:: step may have moved.
 */
#include "hb_xpath_predicates.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "hb_elements.h"
#include "hb_graphics.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_tables.h"
#include "hb_values.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_tokens.h"

namespace {

hb_XPathNodeT &node(IntT index) { return hb_gXPathNodes[index]; }

/* Whether an operand child is a path: a NODE HANDLERS, or a TERM holding one. */
bool isPath(IntT child) {
  if (child <= 0) return false;
  if (node(child).type == hb_XPATH_TERM) child = node(child).firstChild;
  return child > 0 && node(child).type == hb_XPATH_NODE_HANDLERS;
}

/* One operand slot of a node, the first or the second. */
struct Slot {
  IntT *source;
  IntT *attribute;
  IntT *fmProperty;
  StringT *text;
  F_ObjHandleT *document;
  IntT *from;  // the node whose value the operand holds (0: its text)
};

Slot slotOf(IntT index, bool second) {
  hb_XPathNodeT &n = node(index);
  if (second)
    return {&n.secondOperandSource, &n.secondOperandAttribute, &n.secondOperandFmProperty,
            &n.secondOperandText,   &n.secondOperandDocument,  &n.secondOperandNode};
  return {&n.firstOperandSource, &n.firstOperandAttribute, &n.firstOperandFmProperty,
          &n.firstOperandText,   &n.firstOperandDocument,  &n.firstOperandNode};
}

bool isCount(IntT type) { return type == hb_XPATH_FN_POSITION || type == hb_XPATH_FN_LAST; }

char gEmpty[] = "";

/* An operand's values for one comparison, copied only where they were read
 * for it: a literal's or a function's value is read in its node, position()
 * and last() stay numbers (their value is the number's decimal text, written
 * only when a comparison needs the text), an attribute's values are read in
 * the call's attribute list. */
struct Values {
  UIntT len = 0;
  StringT *val = nullptr;
  StringT one = nullptr;  // a single value: val points here
  bool numeric = false;   // the single value is `number`
  IntT number = 0;
  char digits[16] = {};
  StringT ownText = nullptr;
  F_StringsT ownList = {0, nullptr};

  Values() = default;
  Values(const Values &) = delete;
  Values &operator=(const Values &) = delete;
  ~Values() {
    hb_StrFree(&ownText);
    hb_StringsFree(&ownList);
  }
  void single(StringT text) {
    one = text ? text : gEmpty;
    val = &one;
    len = 1;
  }
  void count(IntT n) {
    numeric = true;
    number = n;
    len = 1;
  }
  void list(const F_StringsT &items) {
    val = items.val;
    len = items.val ? items.len : 0;
  }
  /* A list is empty without items or with an empty first item. */
  bool empty() const { return !numeric && (!len || hb_StrIsEmpty(val[0])); }
  ConStringT text(UIntT i) {
    if (!numeric) return val[i] ? val[i] : "";
    if (!digits[0]) std::snprintf(digits, sizeof digits, "%d", number);
    return digits;
  }
  /* Whether item i is a decimal integer (hb_StrIsInteger), and its value. */
  bool integer(UIntT i, IntT &value) const {
    if (!numeric) return hb_XPathIntegerOf(val[i], &value) != 0;
    value = number;
    return number != INT_MIN;  // the one number whose decimal text hb_StrIsInteger refuses
  }
};

/* Fill `out` with the values of a node's first or second operand (see
 * hb_XPathOperandValues). */
void valuesOf(IntT index, bool second, Values &out) {
  Slot s = slotOf(index, second);
  if (*s.source <= hb_XPATH_OPERAND_ELEMENT) {
    IntT from = *s.from;
    if (from > 0 && isCount(node(from).type))
      out.count(node(from).number);
    else
      out.single(from > 0 ? node(from).value : *s.text);
    return;
  }
  F_ObjHandleT element = static_cast<F_ObjHandleT>(*s.source);
  F_ObjHandleT doc = *s.document;
  if (*s.fmProperty >= 0) {
    hb_XPathFmPropValue(doc, element, *s.fmProperty, &out.ownList);
    out.list(out.ownList);
  } else if (*s.attribute < 0) {
    out.ownText = hb_GetElementText(doc, element, 1, hb_gXPathTextMax, 0, 0);
    out.single(out.ownText);
  } else {
    const F_AttributesT *read = hb_XPathCallAttributes(doc, element);
    UIntT at = static_cast<UIntT>(*s.attribute);
    if (read->val && at < read->len && read->val[at].values.len && read->val[at].values.val) {
      out.list(read->val[at].values);
    } else {  // no values: the definition's defaults, or nothing
      out.ownList = hb_GetAttributeValues(doc, element, "", *s.attribute, 0, hb_gXPathUseEddDefaults);
      out.list(out.ownList);
    }
  }
}

/* Whether some pair of values satisfies the operator (see
 * hb_XPathCompareValueLists). */
bool compareValues(Values &a, Values &b, IntT op, bool integersOn, bool caseSensitive) {
  bool emptyA = a.empty(), emptyB = b.empty();
  if (emptyA || emptyB) {
    bool both = emptyA && emptyB;
    switch (op) {
      case hb_XPATH_TOK_EQ:
        return both;
      case hb_XPATH_TOK_NE:
        return !both;
      case hb_XPATH_TOK_GT:
        return !emptyA;
      case hb_XPATH_TOK_GE:
        return emptyB;
      case hb_XPATH_TOK_LT:
        return !emptyB;
      case hb_XPATH_TOK_LE:
        return emptyA;
      default:
        return false;
    }
  }
  bool numbers = integersOn && op >= hb_XPATH_TOK_EQ && op <= hb_XPATH_TOK_LE;
  for (UIntT i = 0; i < a.len; ++i) {
    IntT x = 0;
    bool xInteger = numbers && a.integer(i, x);
    for (UIntT j = 0; j < b.len; ++j) {
      IntT y = 0;
      if (xInteger && b.integer(j, y)) {
        if (op == hb_XPATH_TOK_NE) {
          if (x == y) return false;
        } else if (hb_XPathCompareInts(x, y, op)) {
          return true;
        }
        continue;
      }
      ConStringT first = a.text(i), other = b.text(j);
      IntT c = 0;
      switch (op) {
        case hb_XPATH_TOK_CONTAINS:
        case hb_XPATH_TOK_CONTAINS_CI:
          if (hb_StrIndexOf(first, other, 0, op == hb_XPATH_TOK_CONTAINS) >= 0) return true;
          continue;
        case hb_XPATH_TOK_STARTS_WITH:
        case hb_XPATH_TOK_STARTS_WITH_CI:
          if (hb_StrStartsWith(first, other, op == hb_XPATH_TOK_STARTS_WITH) == 1) return true;
          continue;
        default:
          c = caseSensitive ? F_StrCmp(first, other) : F_StrICmp(first, other);
          break;
      }
      switch (op) {
        case hb_XPATH_TOK_EQ:
          if (c == 0) return true;
          break;
        case hb_XPATH_TOK_NE:
          if (c == 0) return false;
          break;
        case hb_XPATH_TOK_GT:
          if (c > 0) return true;
          break;
        case hb_XPATH_TOK_LT:
          if (c < 0) return true;
          break;
        case hb_XPATH_TOK_GE:
          if (c >= 0) return true;
          break;
        case hb_XPATH_TOK_LE:
          if (c <= 0) return true;
          break;
        default:
          break;
      }
    }
  }
  return op == hb_XPATH_TOK_NE;
}

F_ObjHandleT parentOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_ParentElement); }

/* Count the elements from `from` on (through `step`) up to `to` inclusive that
 * pass the test; 0 when `to` is not met. */
IntT countAlong(F_ObjHandleT doc, F_ObjHandleT from, F_ObjHandleT to, IntT step, ConStringT test) {
  IntT count = 0;
  for (F_ObjHandleT e = from; e; e = F_ApiGetId(doc, e, step)) {
    if (hb_XPathNodeTestMatches(doc, e, test)) ++count;
    if (e == to) return count;
  }
  return 0;
}

/* Count all elements from `from` on (through `step`) that pass the test. */
IntT countAll(F_ObjHandleT doc, F_ObjHandleT from, IntT step, ConStringT test) {
  IntT count = 0;
  for (F_ObjHandleT e = from; e; e = F_ApiGetId(doc, e, step))
    if (hb_XPathNodeTestMatches(doc, e, test)) ++count;
  return count;
}

/* Counts kept per step during one call of the navigator (never across calls:
 * the caller may edit the document between them), so that position() and
 * last() over the children of one parent are counted once, not again for
 * every candidate, however the candidates of several parents interleave. */
struct Mark {
  F_ObjHandleT element;  // the candidate counted last under a parent ...
  IntT position;         // ... and its position
};
struct Counts {
  uint64_t call = 0;  // the navigator call they were counted in
  F_ObjHandleT doc = 0;
  std::string test;
  ConStringT testText = nullptr;                     // the node test's string they were counted for
  std::unordered_map<F_ObjHandleT, Mark> positions;  // position(), by parent
  std::unordered_map<F_ObjHandleT, IntT> lasts;      // last(), by parent
  // Along the ancestor and sibling axes, per context: the candidate counted
  // last and its position, and last().
  F_ObjHandleT axisContext = 0;
  F_ObjHandleT axisElement = 0;
  IntT axisPosition = 0;
  IntT axisLast = -1;
  // The candidate whose position() was asked last, from which context: asked
  // again (by a second predicate, or before the predicates), it is not counted again.
  F_ObjHandleT askedElement = 0;
  F_ObjHandleT askedContext = 0;
  IntT askedPosition = 0;
};
std::vector<Counts> gCounts;
// Counts of an earlier call are stale: forgetting them all is a new number, so
// that a call does not pay for every step of the table.
uint64_t gCall = 1;

/* The counts of a step for a document and node test (fresh when either changed,
 * or when they were counted in an earlier call). Fresh counts keep the tables'
 * memory. */
Counts &countsOf(IntT step, F_ObjHandleT doc, ConStringT test) {
  if (step >= static_cast<IntT>(gCounts.size())) gCounts.resize(static_cast<size_t>(step) + 1);
  Counts &c = gCounts[static_cast<size_t>(step)];
  if (c.call == gCall && c.doc == doc && (c.testText == test || c.test == test)) return c;
  c.call = gCall;
  c.doc = doc;
  c.test.assign(test);
  c.testText = test;
  if (!c.positions.empty()) c.positions.clear();  // clear() would empty every bucket
  if (!c.lasts.empty()) c.lasts.clear();
  c.axisContext = c.axisElement = 0;
  c.axisPosition = 0;
  c.axisLast = -1;
  c.askedElement = c.askedContext = 0;
  c.askedPosition = 0;
  return c;
}

/* The position of an element among its parent's children that pass the test,
 * continuing from the step's last count under that parent when the element
 * follows it. */
IntT childPosition(IntT step, F_ObjHandleT doc, F_ObjHandleT element, ConStringT test) {
  F_ObjHandleT parent = parentOf(doc, element);
  if (!parent) return 1;
  Counts &c = countsOf(step, doc, test);
  auto found = c.positions.find(parent);
  // The mark was counted under this parent in this call, and the document
  // does not change within a call.
  if (found != c.positions.end()) {
    IntT position = found->second.position;
    for (F_ObjHandleT e = found->second.element; e; e = F_ApiGetId(doc, e, FP_NextSiblingElement)) {
      if (e != found->second.element && hb_XPathNodeTestMatches(doc, e, test)) ++position;
      if (e == element) {
        found->second = {element, position};
        return position;
      }
    }
  }
  IntT position =
      countAlong(doc, F_ApiGetId(doc, parent, FP_FirstChildElement), element, FP_NextSiblingElement, test);
  c.positions[parent] = {element, position};
  return position;
}

/* The number of the parent's children that pass the test, counted once per
 * parent and step. */
IntT childCount(IntT step, F_ObjHandleT doc, F_ObjHandleT parent, ConStringT test) {
  Counts &c = countsOf(step, doc, test);
  auto found = c.lasts.find(parent);
  if (found != c.lasts.end()) return found->second;
  IntT count = countAll(doc, F_ApiGetId(doc, parent, FP_FirstChildElement), FP_NextSiblingElement, test);
  c.lasts[parent] = count;
  return count;
}

/* The property that steps along an axis. */
IntT axisStep(IntT axis) {
  switch (axis) {
    case hb_XPATH_AXIS_PRECEDING_SIBLING:
      return FP_PrevSiblingElement;
    case hb_XPATH_AXIS_FOLLOWING_SIBLING:
      return FP_NextSiblingElement;
    default:
      return FP_ParentElement;
  }
}

/* position() or last() along the ancestor and sibling axes, counted once per
 * context and step: a candidate further along the axis than the one counted
 * last continues from there. */
IntT axisCount(IntT step, F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT context, IntT axis,
               ConStringT test, bool last) {
  Counts &c = countsOf(step, doc, test);
  if (c.axisContext != context) {
    c.axisContext = context;
    c.axisElement = 0;
    c.axisLast = -1;
  }
  if (last) {
    if (!hb_XPathNodeTestMatches(doc, element, test)) return 0;
    if (c.axisLast < 0) c.axisLast = hb_XPathLast(doc, element, context, axis, test);
    return c.axisLast;
  }
  IntT property = axisStep(axis);
  if (c.axisElement) {
    IntT position = c.axisPosition;
    for (F_ObjHandleT e = F_ApiGetId(doc, c.axisElement, property); e; e = F_ApiGetId(doc, e, property)) {
      if (hb_XPathNodeTestMatches(doc, e, test)) ++position;
      if (e == element) {
        c.axisElement = element;
        c.axisPosition = position;
        return position;
      }
    }
  }
  IntT position = hb_XPathPosition(doc, element, context, axis, test);
  if (position > 0) {
    c.axisElement = element;
    c.axisPosition = position;
  }
  return position;
}

/* The number of attributes of an element. */
IntT attributeCount(F_ObjHandleT doc, F_ObjHandleT element) {
  return static_cast<IntT>(hb_XPathCallAttributes(doc, element)->len);
}

/* Append a new copy of the text to the list. */
void append(F_StringsT *values, ConStringT text) { hb_StringsAppend(values, text ? text : ""); }

/* Append a string property of an object, "" for object 0. */
void appendString(F_StringsT *values, F_ObjHandleT doc, F_ObjHandleT object, IntT property) {
  StringT text = object ? F_ApiGetString(doc, object, property) : nullptr;
  append(values, text);
  hb_StrFree(&text);
}

/* Append every item of a list and release it. */
void appendAll(F_StringsT *values, F_StringsT *list) {
  for (UIntT i = 0; i < list->len; ++i) append(values, list->val[i]);
  hb_StringsFree(list);
}

/* The text range an fmprop:: value is read from: a cell's first paragraph, or
 * the element's own range (always in the builds for FrameMaker 9 to 2015). */
F_TextRangeT propertyRange(F_ObjHandleT doc, F_ObjHandleT element) {
#if HB_BUILD_HOST_VERSION > 13
  if (F_ApiGetInt(doc, element, FP_ElementType) == FV_ElemTableCell) {
    F_ObjHandleT pgf = F_ApiGetId(doc, F_ApiGetId(doc, element, FP_Object), FP_FirstPgf);
    F_TextRangeT range = {{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
    return range;
  }
#endif
  return F_ApiGetTextRange(doc, element, FP_TextRange);
}

}  // namespace

/* ---------------------------------------------------------------- values */

/*
 * Return 1 when the text is a decimal integer as hb_StrIsInteger decides, with
 * *value (when given) the number the comparison reads from it (strtol); 0
 * otherwise. It reads the digits instead of writing the number out to compare:
 * an optional "-", then one to ten "0" alone (without "-"), or any leading
 * zeros and at most ten digits up to 2147483647. After a "-" or at the start,
 * zeros followed by "-" and digits up to 2147483648 also pass hb_StrIsInteger,
 * which reads that "-" as the number's sign; strtol stops there and reads 0.
 */
IntT hb_XPathIntegerOf(ConStringT text, IntT *value) {
  if (!text) return 0;
  const char *p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  if (!*p || *p == '-') return 0;
  const char *zeros = p;
  while (*p == '0') ++p;
  if (!*p) {  // only zeros
    if (negative || p - zeros > 10) return 0;
    if (value) *value = 0;
    return 1;
  }
  bool innerSign = *p == '-' && p > zeros;
  if (innerSign) ++p;
  if (*p < '1' || *p > '9') return 0;
  uint64_t n = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (++digits > 10) return 0;
    n = n * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (*p || n > (innerSign ? 2147483648u : 2147483647u)) return 0;
  if (value) *value = innerSign ? 0 : negative ? -static_cast<IntT>(n) : static_cast<IntT>(n);
  return 1;
}

/*
 * Store a copy of the text (NULL reads as "") in *var, as hb_StrSet does, but
 * keep the string *var holds when it already reads so: the resets and verdicts
 * of every candidate then allocate nothing.
 */
void hb_XPathSetText(StringT *var, ConStringT text) {
  if (!var) return;
  if (*var && std::strcmp(*var, text ? text : "") == 0) return;
  hb_StrSet(var, text ? text : "");
}

/* ---------------------------------------------------------------- operands */

/*
 * Copy the result of a child just evaluated into the node's operand slot: the
 * second when the node is no TERM and the child has a previous sibling, else
 * the first. A TERM passes on its first slot; a path its result element (an
 * element, 103 or 0), attribute index, property code and document; any other
 * child (a literal, position(), last(), a function) its value, which the slot
 * reads in the child (the child keeps it until the node's next verdict).
 */
void hb_XPathCopyOperand(IntT index, IntT child) {
  hb_XPathReads reads;
  if (index <= 0 || child <= 0) return;
  bool second = node(index).type != hb_XPATH_TERM && node(child).prevSibling;
  Slot to = slotOf(index, second);
  const hb_XPathNodeT &c = node(child);
  if (c.type == hb_XPATH_TERM) {
    *to.source = c.firstOperandSource;
    *to.attribute = c.firstOperandAttribute;
    *to.fmProperty = c.firstOperandFmProperty;
    *to.document = c.firstOperandDocument;
    *to.from = c.firstOperandNode;
    hb_XPathSetText(to.text, c.firstOperandText);
  } else if (c.type == hb_XPATH_NODE_HANDLERS) {
    *to.source = static_cast<IntT>(c.resultElement);
    *to.attribute = c.resultAttribute;
    *to.fmProperty = c.fmProperty;
    *to.document = c.resultDocument;
  } else {
    *to.from = child;
  }
}

/*
 * Fill `values` (emptied first) with the values of a node's first or second
 * operand: its text when it is no element; an element's fmprop:: values, its
 * text from its first paragraph (at most hb_gXPathTextMax characters), or the
 * values of its attribute (not split; definition defaults when the option is
 * on). Read in the operand's own document.
 */
void hb_XPathOperandValues(IntT index, IntT second, F_StringsT *values) {
  hb_XPathReads reads;
  hb_StringsInit(values, 0, 1);
  Values read;
  valuesOf(index, second != 0, read);
  for (UIntT i = 0; i < read.len; ++i) append(values, read.text(i));
}

/*
 * Fill `values` (emptied first) with the values of the element's FrameMaker
 * property of the code: graphic file paths (each again with "/"), the first
 * paragraph's format, the enclosing table's format, the change bar as "true"
 * or "false", the cross-reference's format, source text (up to its first ":")
 * and file, the marker's type and text, and the page numbers and page-number
 * strings of the pages the element occupies. Any other code gives one "".
 */
void hb_XPathFmPropValue(F_ObjHandleT doc, F_ObjHandleT element, IntT code, F_StringsT *values) {
  hb_StringsInit(values, 0, 1);
  F_TextRangeT range = propertyRange(doc, element);
  F_ObjHandleT pgf = range.beg.objId;
  F_ObjHandleT object = F_ApiGetId(doc, element, FP_Object);
  switch (code) {
    case hb_XPATH_FMPROP_IMPORT_OB_FILE: {
      F_StringsT paths = hb_GraphicFilePathsInFrame(doc, 0, element, 0, 1, 2);
      appendAll(values, &paths);
      break;
    }
    case hb_XPATH_FMPROP_PGF_TAG:
      appendString(values, doc, pgf, FP_Name);
      break;
    case hb_XPATH_FMPROP_TBL_TAG:
      appendString(values, doc, hb_GetEnclosingTableObject(doc, element, FO_Tbl), FP_TblTag);
      break;
    case hb_XPATH_FMPROP_F_CHANGE_BAR: {
      bool on = false;
      if (pgf) {
        F_PropValT bar = F_ApiGetTextPropVal(doc, &range.beg, FP_ChangeBar);
        on = bar.propVal.u.ival == 1;
        F_ApiDeallocatePropVal(&bar);
      }
      append(values, on ? "true" : "false");
      break;
    }
    case hb_XPATH_FMPROP_XREF_NAME:
      appendString(values, doc, object ? F_ApiGetId(doc, object, FP_XRefFmt) : 0, FP_Name);
      break;
    case hb_XPATH_FMPROP_XREF_SRC_TEXT: {
      StringT text = object ? F_ApiGetString(doc, object, FP_XRefSrcText) : nullptr;
      std::string source = text ? text : "";
      hb_StrFree(&text);
      append(values, source.substr(0, source.find(':')).c_str());
      break;
    }
    case hb_XPATH_FMPROP_XREF_SRC_FILE:
      appendString(values, doc, object, FP_XRefFile);
      break;
    case hb_XPATH_FMPROP_M_TYPE_NAME:
      appendString(values, doc, object ? F_ApiGetId(doc, object, FP_MarkerTypeId) : 0, FP_Name);
      break;
    case hb_XPATH_FMPROP_M_TEXT:
      appendString(values, doc, object, FP_MarkerText);
      break;
    case hb_XPATH_FMPROP_PAGE_NUM_INT: {
      F_UIntsT pages = hb_GetElementPageNumbers(doc, element);
      F_StringsT texts = hb_UIntsToStrings(&pages);
      hb_UIntsFree(&pages);
      appendAll(values, &texts);
      break;
    }
    case hb_XPATH_FMPROP_PAGE_NUM_STR: {
      F_StringsT texts = hb_GetElementPageNumStrings(doc, element);
      appendAll(values, &texts);
      break;
    }
    default:
      append(values, "");
      break;
  }
}

/* ---------------------------------------------------------------- verdicts */

/*
 * Return the verdict of a PREDICATE or a contains(), contains-ci(),
 * starts-with() or starts-with-ci() node after its child `child` was
 * evaluated: an existence test is true when its path found something; after
 * the first operand the second is started (or the test is false when a first
 * path found nothing); otherwise the operands' values are compared, and
 * without a match the next value of a path operand is asked for.
 */
IntT hb_XPathEvalPredicate(F_ObjHandleT doc, IntT index, IntT child) {
  hb_XPathReads reads;
  (void)doc;  // values are read in each operand's own document
  const hb_XPathNodeT &n = node(index);
  IntT count = hb_XPathCountChildren(index);
  if (count == 1)
    return n.firstOperandSource != hb_XPATH_NOTHING ? hb_XPATH_VERDICT_TRUE : hb_XPATH_VERDICT_FALSE;
  IntT first = n.firstChild;
  IntT second = first ? node(first).nextSibling : 0;
  bool firstPath = isPath(first), secondPath = isPath(second);
  if (child == first)
    return !firstPath || n.firstOperandSource != hb_XPATH_NOTHING ? hb_XPATH_VERDICT_START_SECOND
                                                                  : hb_XPATH_VERDICT_FALSE;
  if (secondPath && n.secondOperandSource == hb_XPATH_NOTHING)
    return n.firstOperandSource > hb_XPATH_OPERAND_ELEMENT ? hb_XPATH_VERDICT_NEXT_FIRST
                                                           : hb_XPATH_VERDICT_FALSE;
  IntT op = n.op ? n.op : hb_XPATH_TOK_EQ;
  switch (n.type) {
    case hb_XPATH_FN_CONTAINS:
      op = hb_XPATH_TOK_CONTAINS;
      break;
    case hb_XPATH_FN_CONTAINS_CI:
      op = hb_XPATH_TOK_CONTAINS_CI;
      break;
    case hb_XPATH_FN_STARTS_WITH:
      op = hb_XPATH_TOK_STARTS_WITH;
      break;
    case hb_XPATH_FN_STARTS_WITH_CI:
      op = hb_XPATH_TOK_STARTS_WITH_CI;
      break;
    default:
      break;
  }
  Values a, b;
  valuesOf(index, false, a);
  valuesOf(index, true, b);
  bool matched = compareValues(a, b, op, true, true);
  if (matched) return hb_XPATH_VERDICT_TRUE;
  if (secondPath) return hb_XPATH_VERDICT_NEXT_SECOND;
  if (firstPath) return hb_XPATH_VERDICT_NEXT_FIRST;
  if (count == 2) return hb_XPATH_VERDICT_FALSE;
  return hb_XPATH_VERDICT_FAILED;
}

/*
 * Return the verdict of a not() node: true (2) when its operand found nothing
 * or is a text that is empty or exactly "false"; false (1) otherwise, an
 * element operand included.
 */
IntT hb_XPathEvalNot(IntT index) {
  hb_XPathReads reads;
  const hb_XPathNodeT &n = node(index);
  if (n.firstOperandSource == hb_XPATH_NOTHING) return hb_XPATH_VERDICT_TRUE;
  if (n.firstOperandSource > hb_XPATH_OPERAND_ELEMENT) return hb_XPATH_VERDICT_FALSE;
  Values value;
  valuesOf(index, false, value);
  ConStringT text = value.text(0);
  return hb_StrIsEmpty(text) || hb_StrEqual(text, "false") ? hb_XPATH_VERDICT_TRUE : hb_XPATH_VERDICT_FALSE;
}

/*
 * Return 1 when some pair of values (first list against second list) satisfies
 * the operator (a comparison token, or the token of contains(), contains-ci(),
 * starts-with(), starts-with-ci()); for "!=" when no pair is equal. A list is
 * empty when it has no item or its first item is empty; empty lists compare by
 * the rules for missing values. With integers on (integersOff 0) two decimal
 * integers compare as numbers; otherwise texts compare byte for byte
 * (ignoring case when not case-sensitive).
 */
IntT hb_XPathCompareValueLists(const F_StringsT *first, const F_StringsT *second, IntT op, IntT integersOff,
                               IntT caseSensitive) {
  Values a, b;
  if (first) a.list(*first);
  if (second) b.list(*second);
  return compareValues(a, b, op, !integersOff, caseSensitive != 0) ? 1 : 0;
}

/* Return 1 when a and b satisfy the comparison token (=, !=, >, <, >=, <=); 0
 * otherwise and for any other token. */
IntT hb_XPathCompareInts(IntT a, IntT b, IntT op) {
  switch (op) {
    case hb_XPATH_TOK_EQ:
      return a == b;
    case hb_XPATH_TOK_NE:
      return a != b;
    case hb_XPATH_TOK_GT:
      return a > b;
    case hb_XPATH_TOK_LT:
      return a < b;
    case hb_XPATH_TOK_GE:
      return a >= b;
    case hb_XPATH_TOK_LE:
      return a <= b;
    default:
      return 0;
  }
}

/* ---------------------------------------------------------------- position() and last() */

/*
 * Return the position of an element on a step's axis, counting the elements
 * that pass the node test: on ancestor and ancestor-or-self from the
 * context's parent upwards to the element (the context itself is 0); on
 * preceding-sibling and following-sibling from the context's nearest sibling
 * outwards; on every other axis among the children of the element's parent (1
 * without a parent). 0 when the element is not met that way, and 0 with
 * hb_gError 200 without document, 201 without element or context.
 */
IntT hb_XPathPosition(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT context, IntT axis,
                      ConStringT nodeTest) {
  hb_XPathReads reads;
  if (!doc) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  if (!element || !context) {
    hb_gError = hb_ERR_NO_ELEMENT;
    return 0;
  }
  switch (axis) {
    case hb_XPATH_AXIS_ANCESTOR:
    case hb_XPATH_AXIS_ANCESTOR_OR_SELF:  // the context itself is position 0
      return countAlong(doc, parentOf(doc, context), element, FP_ParentElement, nodeTest);
    case hb_XPATH_AXIS_PRECEDING_SIBLING:
      return countAlong(doc, F_ApiGetId(doc, context, FP_PrevSiblingElement), element, FP_PrevSiblingElement,
                        nodeTest);
    case hb_XPATH_AXIS_FOLLOWING_SIBLING:
      return countAlong(doc, F_ApiGetId(doc, context, FP_NextSiblingElement), element, FP_NextSiblingElement,
                        nodeTest);
    default: {
      F_ObjHandleT parent = parentOf(doc, element);
      if (!parent) return 1;
      return countAlong(doc, F_ApiGetId(doc, parent, FP_FirstChildElement), element, FP_NextSiblingElement,
                        nodeTest);
    }
  }
}

/*
 * Return last() for an element on a step's axis: the number of elements that
 * pass the node test along the whole axis on ancestor, ancestor-or-self,
 * preceding-sibling and following-sibling (as position() counts them); on
 * every other axis the number of the parent's children that pass (1 without a
 * parent). 0 when the element does not pass the test, and 0 with hb_gError 200
 * without document, 201 without element.
 */
IntT hb_XPathLast(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT context, IntT axis,
                  ConStringT nodeTest) {
  hb_XPathReads reads;
  if (!doc) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  if (!element) {
    hb_gError = hb_ERR_NO_ELEMENT;
    return 0;
  }
  if (!hb_XPathNodeTestMatches(doc, element, nodeTest)) return 0;
  switch (axis) {
    case hb_XPATH_AXIS_ANCESTOR:
    case hb_XPATH_AXIS_ANCESTOR_OR_SELF:  // counted as position() counts
      return context ? countAll(doc, parentOf(doc, context), FP_ParentElement, nodeTest) : 0;
    case hb_XPATH_AXIS_PRECEDING_SIBLING:
      return context ? countAll(doc, F_ApiGetId(doc, context, FP_PrevSiblingElement), FP_PrevSiblingElement,
                                nodeTest)
                     : 0;
    case hb_XPATH_AXIS_FOLLOWING_SIBLING:
      return context ? countAll(doc, F_ApiGetId(doc, context, FP_NextSiblingElement), FP_NextSiblingElement,
                                nodeTest)
                     : 0;
    default: {
      F_ObjHandleT parent = parentOf(doc, element);
      return parent ? countAll(doc, F_ApiGetId(doc, parent, FP_FirstChildElement), FP_NextSiblingElement,
                               nodeTest)
                    : 1;
    }
  }
}

/*
 * Return position() (last 0) or last() (last 1) of a step's current candidate,
 * as the navigator evaluates them: an attribute candidate counts among all of
 * its element's attributes (its index plus 1; last() their number); element
 * candidates as hb_XPathPosition and hb_XPathLast say, with the counts among a
 * parent's children kept for the step so that each is counted once per parent
 * within a call, and a candidate's position() asked again not counted again. 0 for a step without a
 * candidate.
 */
IntT hb_XPathStepPosition(IntT step, IntT last) {
  hb_XPathReads reads;
  const hb_XPathNodeT &s = node(step);
  F_ObjHandleT doc = s.document, element = s.candidate;
  if (s.attributeIndex >= 0) return last ? attributeCount(doc, element) : s.attributeIndex + 1;
  if (!doc || !element || element == hb_XPATH_NOTHING || element == hb_XPATH_START) {
    hb_gError = doc ? hb_ERR_NO_ELEMENT : hb_ERR_NO_DOC;
    return 0;
  }
  ConStringT test = s.nodeTest ? s.nodeTest : "";
  bool alongAxis = s.axis == hb_XPATH_AXIS_ANCESTOR || s.axis == hb_XPATH_AXIS_ANCESTOR_OR_SELF ||
                   s.axis == hb_XPATH_AXIS_PRECEDING_SIBLING || s.axis == hb_XPATH_AXIS_FOLLOWING_SIBLING;
  if (!last) {
    Counts &c = countsOf(step, doc, test);
    if (c.askedElement == element && c.askedContext == s.context) return c.askedPosition;
    IntT position = alongAxis ? axisCount(step, doc, element, s.context, s.axis, test, false)
                              : childPosition(step, doc, element, test);
    Counts &after = gCounts[static_cast<size_t>(step)];
    after.askedElement = element;
    after.askedContext = s.context;
    after.askedPosition = position;
    return position;
  }
  if (alongAxis) return axisCount(step, doc, element, s.context, s.axis, test, true);
  if (!hb_XPathNodeTestMatches(doc, element, test)) return 0;
  F_ObjHandleT parent = parentOf(doc, element);
  return parent ? childCount(step, doc, parent, test) : 1;
}

namespace {
int gReadsDepth = 0;  // the engine routines under way, outermost first
int gCallsDepth = 0;  // the navigator calls among them
}  // namespace

hb_XPathReads::hb_XPathReads(bool call) : call_(call) {
  if (!call_ && gReadsDepth == 0) hb_XPathForgetCounts(0);
  ++gReadsDepth;
  if (call_) ++gCallsDepth;
}

hb_XPathReads::~hb_XPathReads() {
  if (call_) --gCallsDepth;
  if (--gReadsDepth == 0 && !call_) hb_XPathForgetCounts(0);
}

bool hb_XPathReads::underWay() { return gReadsDepth > 0; }

bool hb_XPathReads::inCall() { return gCallsDepth > 0; }

/* Forget the counts kept for position() and last() of a step; 0: of every step,
 * with everything else the call read (hb_XPathForgetTags). */
void hb_XPathForgetCounts(IntT step) {
  if (step <= 0) {
    ++gCall;
    hb_XPathForgetTags();
  } else if (step < static_cast<IntT>(gCounts.size())) {
    gCounts[static_cast<size_t>(step)].call = 0;
  }
}
