/*
 * The XPath engine's calls (see hb_xpath_engine.h): initialisation, restarting
 * and iterating a compiled expression, collecting all matches and their
 * values, parameters, options and the framed message box. The navigator does
 * the walking; these calls set it up and gather what it finds. Documents that
 * fmchap:: and fmfile:: steps open are never closed here.
 */
#include <cstdio>
#include <string>
#include <unordered_set>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_report.h"

IntT hb_gXPathMaxMatches = 0;
IntT hb_gXPathOpenFiles = 1;
IntT hb_gXPathUseEddDefaults = 1;
IntT hb_gXPathTextMax = hb_XPATH_DEFAULT_TEXT_MAX;
F_StringsT hb_gXPathParamNames = {0, nullptr};
F_StringsT hb_gXPathParamValues = {0, nullptr};
F_StringsT hb_gXPathOpenedDocs = {0, nullptr};
StringT hb_gXPathTemplatePath = nullptr;
StringT hb_gXPathReportPath = nullptr;
IntT hb_gXPathInitDone = 0;

/* The size of the framed message's buffer. */
#define MESSAGE_BUF_SIZE 5024
/* The longest text of an element match that hb_XPathGetValues gives. */
#define VALUE_TEXT_MAX 1000

namespace {

hb_XPathNodeT &node(IntT index) { return hb_gXPathNodes[index]; }

/* Whether a compiler result names a sequence (0 and the error codes do not). */
bool isSequence(hb_XPathSeqT result) { return result > 0 && result < hb_XPATH_ERR_FIRST; }

/* Whether the number names a compiled SEQUENCE of the table. */
bool isCompiled(hb_XPathSeqT sequence) {
  return hb_gXPathTableAllocated && sequence > 0 && sequence < hb_gXPathNodeCount &&
         node(sequence).type == hb_XPATH_SEQUENCE;
}

/* The name without its leading "$". */
ConStringT bareName(ConStringT name) {
  if (!name) return "";
  return name[0] == '$' ? name + 1 : name;
}

/* Compile, reset with the parameter references back, and put in the values
 * defined now; 0 when the expression did not compile. */
hb_XPathSeqT prepare(ConStringT expression, IntT report) {
  hb_XPathSeqT sequence = hb_XPathCompile(expression, report);
  if (!isSequence(sequence)) return 0;
  hb_XPathResetSequence(sequence, 1);
  F_StringsT undefined = {0, nullptr};
  hb_XPathSubstituteParameters(&undefined, sequence);
  hb_StringsFree(&undefined);
  return sequence;
}

/* The bytes of `text` that fit in `room` bytes without cutting a character. */
size_t fitUtf8(const std::string &text, size_t room) {
  if (text.size() <= room) return text.size();
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

/* Show that the expression found more matches than the limit allows; the
 * message fits the shared buffer whatever the expression's length. */
void tooBroad(hb_XPathSeqT sequence) {
  char head[256];
  std::snprintf(head, sizeof head,
                "The following XPath expression is too broad and has exceeded the maximum number of matches "
                "allowed in your preferences (%d): \n\n",
                hb_gXPathMaxMatches);
  const std::string tail =
      "\n\nTry to make the expression more specific so that it matches a smaller node set.\n\nIf you think "
      "this message is wrong, please contact Harbrook.\n\nError function: xpath_MatchAll()";
  std::string expression = node(sequence).expression ? node(sequence).expression : "";
  size_t room = sizeof hb_gMsgBuf - 1 - std::string(head).size() - tail.size();
  std::string text = head + expression.substr(0, fitUtf8(expression, room)) + tail;
  std::snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%s", text.c_str());
  hb_XPathMessage(hb_gMsgBuf);
}

/* A match as a key of the set of collected matches. */
struct Triple {
  UIntT element, attribute, doc;
  bool operator==(const Triple &o) const {
    return element == o.element && attribute == o.attribute && doc == o.doc;
  }
};
struct TripleHash {
  size_t operator()(const Triple &t) const {
    return (static_cast<size_t>(t.element) * 1000003u ^ t.attribute) * 1000003u ^ t.doc;
  }
};

}  // namespace

/* ---------------------------------------------------------------- initialisation */

/*
 * Set the engine's three limits: the cache limit (1000 for 0 or less), the
 * longest expression (255) and the match limit (10000). The first call also
 * empties the node table, the parameters and the list of opened documents, and
 * builds the error report's paths in the plug-in's folder.
 */
void hb_XPathInit(IntT cacheLimit, IntT maxExprLength, IntT maxMatches) {
  hb_gXPathCacheLimit = cacheLimit > 0 ? cacheLimit : hb_XPATH_DEFAULT_CACHE_LIMIT;
  hb_gXPathMaxExprLength = maxExprLength > 0 ? maxExprLength : hb_XPATH_DEFAULT_MAX_EXPR_LENGTH;
  hb_gXPathMaxMatches = maxMatches > 0 ? maxMatches : hb_XPATH_DEFAULT_MAX_MATCHES;
  if (hb_gXPathInitDone) return;
  hb_XPathResetTable();
  hb_StringsInit(&hb_gXPathParamNames, 0, 1);
  hb_StringsInit(&hb_gXPathParamValues, 0, 1);
  hb_StringsInit(&hb_gXPathOpenedDocs, 0, 1);
  StringT folder = F_ApiClientDir();
  hb_NormalizePath(&folder, 0, 1);
  hb_StrFree(&hb_gXPathTemplatePath);
  hb_StrFree(&hb_gXPathReportPath);
  std::string base = folder ? folder : "";
  hb_gXPathTemplatePath = hb_StrNew((base + "XPath_Error_Report_Template.fm").c_str());
  hb_gXPathReportPath = hb_StrNew((base + "XPath_Error_Report.fm").c_str());
  hb_StrFree(&folder);
  hb_gXPathInitDone = 1;
}

/* ---------------------------------------------------------------- iteration */

/*
 * Put every node of a compiled sequence back into its unevaluated state, with
 * the parameter references back in node tests and literals when asked.
 * Returns 1, or 0 for a number below 1 or not below the table's capacity.
 */
IntT hb_XPathResetSequence(hb_XPathSeqT sequence, IntT restoreParameters) {
  if (sequence < 1 || sequence >= hb_gXPathNodeCapacity) return 0;
  hb_XPathResetTree(sequence, 1, restoreParameters);
  return 1;
}

/*
 * Return the next match of a compiled sequence in the document from the
 * context element (0: the document level of the flow; flow 0 the main flow),
 * or 0 when there is none (see hb_FindNextNodeWithXpath).
 */
F_ObjHandleT hb_XPathFindNext(F_ObjHandleT doc, F_ObjHandleT context, hb_XPathSeqT sequence,
                              F_ObjHandleT flow) {
  return hb_FindNextNodeWithXpath(doc, sequence, context, flow, nullptr, nullptr);
}

/*
 * Compile the expression (reporting errors with `report`), start it afresh with
 * the parameters defined now, and return its first match in the main flow, or
 * 0 (also when it does not compile). OUT: *outDoc and *outAttributeIndex, when
 * given, receive the match's document and attribute index (-1 for an element).
 */
F_ObjHandleT hb_XPathFindFirst(F_ObjHandleT doc, F_ObjHandleT context, ConStringT expression,
                               F_ObjHandleT *outDoc, IntT *outAttributeIndex, IntT report) {
  if (outDoc) *outDoc = 0;
  if (outAttributeIndex) *outAttributeIndex = 0;
  hb_XPathSeqT sequence = prepare(expression, report);
  if (!sequence) return 0;
  F_ObjHandleT found = hb_FindNextNodeWithXpath(doc, sequence, context, 0, outDoc, nullptr);
  if (found && outAttributeIndex) *outAttributeIndex = node(sequence).resultAttribute;
  return found;
}

/* ---------------------------------------------------------------- collecting */

/*
 * Collect every match of a compiled sequence into `elements` (with their
 * attribute indexes and documents when those lists are given); the lists are
 * emptied first. Without a context element the scope chooses the flows: 0 the
 * main flow, 2 every flow, any other value a flow id. A `maximum` above 0 stops
 * quietly at that many matches; reaching the engine's match limit stops with
 * the "too broad" message, keeping those collected. Each match is collected
 * once. Returns 1.
 */
IntT xpath_MatchAll(F_ObjHandleT doc, F_ObjHandleT context, IntT attributeIndex, hb_XPathSeqT sequence,
                    F_ObjHandleT scope, IntT maximum, F_UIntsT *elements, F_UIntsT *attributeIndexes,
                    F_UIntsT *documents) {
  F_UIntsT found = {0, nullptr}, attributes = {0, nullptr}, docs = {0, nullptr};
  for (F_UIntsT *list : {elements, attributeIndexes, documents})
    if (list) hb_UIntsFree(list);
  IntT axis = hb_XPathFirstAxis(sequence);
  bool anyFlow = axis == hb_XPATH_AXIS_FMBOOK || axis == hb_XPATH_AXIS_FMFILE ||
                 (axis >= hb_XPATH_AXIS_FLOW_ANY && axis <= hb_XPATH_AXIS_FLOW_REF);
  bool needDoc = axis != hb_XPATH_AXIS_FMFILE;
  bool needContext = axis != hb_XPATH_AXIS_ROOT && !anyFlow;
  IntT savedStep = hb_gWalkStep, savedEnabled = hb_gWalkEnabled;
  hb_gWalkStep = hb_WALK_UP;
  hb_gWalkEnabled = 1;
  F_UIntsT flows = {0, nullptr};
  if (isCompiled(sequence) && (doc || !needDoc) && (context || !needContext)) {
    if (context || axis >= hb_XPATH_AXIS_FMBOOK) {
      hb_UIntsPush(&flows, 0);
    } else if (scope == 2) {
      for (F_ObjHandleT f = F_ApiGetId(0, doc, FP_FirstFlowInDoc); f;
           f = F_ApiGetId(doc, f, FP_NextFlowInDoc))
        hb_UIntsPush(&flows, f);
    } else {
      hb_UIntsPush(&flows, scope == 0 ? F_ApiGetId(0, doc, FP_MainFlowInDoc) : scope);
    }
  }
  std::unordered_set<Triple, TripleHash> collected;
  bool stopped = false, tooMany = false;
  // No caller code runs between these calls: what they read is kept for all.
  hb_XPathBeginPass();
  for (UIntT i = 0; i < flows.len && !stopped; ++i) {
    F_ObjHandleT flow = flows.val[i];
    if (flow && !context && needContext && !F_ApiGetId(doc, flow, FP_HighestLevelElement)) continue;
    if (!flow && !context && needContext) continue;
    hb_XPathResetSequence(sequence, 0);
    node(sequence).attributeIndex = attributeIndex;
    for (;;) {
      F_ObjHandleT matchDoc = 0;
      IntT matchAttribute = -1;
      F_ObjHandleT e = hb_FindNextNodeWithXpath(doc, sequence, context, flow, &matchDoc, &matchAttribute);
      if (!e) break;
      // One iteration gives each match once; only several flows need the set.
      Triple key = {e, static_cast<UIntT>(matchAttribute), matchDoc};
      if (flows.len > 1 && !collected.insert(key).second) continue;
      hb_XPathPushMatch(&found, e);
      hb_XPathPushMatch(&attributes, key.attribute);
      hb_XPathPushMatch(&docs, matchDoc);
      if (hb_gXPathMaxMatches > 0 && static_cast<IntT>(found.len) >= hb_gXPathMaxMatches) {
        tooMany = stopped = true;
        break;
      }
      if (maximum > 0 && static_cast<IntT>(found.len) >= maximum) {
        stopped = true;
        break;
      }
    }
  }
  hb_XPathEndPass();
  if (tooMany) tooBroad(sequence);
  hb_UIntsFree(&flows);
  if (elements)
    *elements = found;
  else
    hb_UIntsFree(&found);
  if (attributeIndexes)
    *attributeIndexes = attributes;
  else
    hb_UIntsFree(&attributes);
  if (documents)
    *documents = docs;
  else
    hb_UIntsFree(&docs);
  hb_gWalkStep = savedStep;
  hb_gWalkEnabled = savedEnabled;
  return 1;
}

/*
 * Return 1 when the three parallel lists hold the match (element, attribute
 * index, document) at one index, else 0. This routine cannot fail.
 */
IntT hb_XPathMatchCollected(const F_UIntsT *elements, const F_UIntsT *attributeIndexes,
                            const F_UIntsT *documents, F_ObjHandleT element, IntT attributeIndex,
                            F_ObjHandleT doc) {
  if (!elements || !attributeIndexes || !documents) return 0;
  for (UIntT i = 0; i < elements->len && i < attributeIndexes->len && i < documents->len; ++i)
    if (elements->val[i] == element && static_cast<IntT>(attributeIndexes->val[i]) == attributeIndex &&
        documents->val[i] == doc)
      return 1;
  return 0;
}

/*
 * Fill `values` (emptied first) with one text per match of the expression in
 * the main flow: an element's text from its first paragraph (at most 1000
 * characters), an attribute's first value, each read in the match's document.
 * Without a context element the expression starts at the root element of the
 * flow (0: the main flow). A failed compilation gives an empty list. Returns
 * `values`.
 */
F_StringsT *hb_XPathGetValues(F_StringsT *values, F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT flow,
                              ConStringT expression, IntT report) {
  if (!values) return values;
  hb_StringsInit(values, 0, 1);
  if (!context) context = hb_GetRootElement(doc, flow ? "" : "Main", flow);
  hb_XPathSeqT sequence = prepare(expression, report);
  if (!sequence) return values;
  F_UIntsT elements = {0, nullptr}, attributes = {0, nullptr}, docs = {0, nullptr};
  xpath_MatchAll(doc, context, -1, sequence, 0, 0, &elements, &attributes, &docs);
  for (UIntT i = 0; i < elements.len; ++i) {
    IntT attribute = static_cast<IntT>(attributes.val[i]);
    StringT text = nullptr;
    if (attribute < 0)
      text = hb_GetElementText(docs.val[i], elements.val[i], 1, VALUE_TEXT_MAX, 0, 0);
    else
      hb_GetAttributeValueAt(docs.val[i], elements.val[i], attribute, &text);
    hb_StringsAppend(values, text ? text : "");
    hb_StrFree(&text);
  }
  hb_UIntsFree(&elements);
  hb_UIntsFree(&attributes);
  hb_UIntsFree(&docs);
  return values;
}

/*
 * Fill `elements` (emptied first) with every element the expression matches in
 * the main flow, at most `maximum` (0: no maximum), and `documents` (when
 * given) with their documents. A failed compilation gives empty lists. Returns
 * `elements`.
 */
F_UIntsT *hb_XPathFindAll(F_UIntsT *elements, F_ObjHandleT doc, F_ObjHandleT context, ConStringT expression,
                          IntT maximum, F_UIntsT *documents, IntT report) {
  if (elements) hb_UIntsFree(elements);
  if (documents) hb_UIntsFree(documents);
  hb_XPathSeqT sequence = prepare(expression, report);
  if (!sequence || !elements) return elements;
  xpath_MatchAll(doc, context, -1, sequence, 0, maximum, elements, nullptr, documents);
  return elements;
}

/*
 * Fill `values` (emptied first) with the values of one match: for a negative
 * attribute index the element's whole text up to `maxChars` characters, else
 * the values of the attribute at that index (one "" when it has none).
 * Returns 0; without document hb_gError 200, without element 201, and the list
 * stays empty.
 */
IntT hb_XPathMatchValues(F_ObjHandleT doc, F_ObjHandleT element, F_StringsT *values, IntT attributeIndex,
                         IntT maxChars) {
  if (values) hb_StringsInit(values, 0, 1);
  if (!doc) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  if (!element) {
    hb_gError = hb_ERR_NO_ELEMENT;
    return 0;
  }
  if (!values) return 0;
  if (attributeIndex < 0) {
    StringT text = hb_GetElementText(doc, element, 0, maxChars, 0, 0);
    hb_StringsAppend(values, text ? text : "");
    hb_StrFree(&text);
    return 0;
  }
  F_StringsT list = hb_GetAttributeValues(doc, element, "", attributeIndex, 0, 0);
  for (UIntT i = 0; i < list.len; ++i) hb_StringsAppend(values, list.val[i] ? list.val[i] : "");
  if (!list.len) hb_StringsAppend(values, "");
  hb_StringsFree(&list);
  return 0;
}

/* ---------------------------------------------------------------- parameters */

/*
 * Define a parameter (a leading "$" is dropped; names compare by case) or
 * replace its value.
 */
void hb_XPathSetParameter(ConStringT name, ConStringT value) {
  ConStringT bare = bareName(name);
  IntT index = hb_StringsFind(&hb_gXPathParamNames, bare, 0, 1, 0);
  if (index < 0) {
    hb_StringsAppend(&hb_gXPathParamNames, bare);
    hb_StringsAppend(&hb_gXPathParamValues, value ? value : "");
    return;
  }
  if (index < static_cast<IntT>(hb_gXPathParamValues.len))
    hb_StrSet(&hb_gXPathParamValues.val[index], value ? value : "");
}

/*
 * Return a new string with the value of a parameter (with or without its
 * leading "$"), or the parameter sentinel when it is not defined. The caller
 * releases it with hb_StrFree.
 */
StringT hb_XPathGetParameter(ConStringT name) {
  IntT index = hb_StringsFind(&hb_gXPathParamNames, bareName(name), 0, 1, 0);
  if (index < 0 || index >= static_cast<IntT>(hb_gXPathParamValues.len))
    return hb_StrNew(hb_XPATH_PARAMETER_SENTINEL);
  return hb_StrNew(hb_gXPathParamValues.val[index]);
}

/*
 * Put the values of the parameters defined now into a compiled sequence's
 * node tests and literals; a parameter without a value stays a reference.
 * Fills `undefined` (emptied first) with the references ("$" and the name,
 * as the expression holds them) of the parameters without a value, and
 * returns it; empty for anything but a sequence.
 */
F_StringsT *hb_XPathSubstituteParameters(F_StringsT *undefined, hb_XPathSeqT sequence) {
  if (undefined) hb_StringsInit(undefined, 0, 1);
  if (!isCompiled(sequence)) return undefined;
  IntT saved = hb_gWalkStep;
  hb_gWalkStep = hb_WALK_DOWN;
  for (IntT i = node(sequence).firstChild; i > 0 && i != sequence; i = hb_XPathWalkNext(i)) {
    if (hb_gWalkStep == hb_WALK_UP || hb_StrIsEmpty(node(i).parameterName)) continue;
    StringT value = hb_XPathGetParameter(node(i).parameterName);
    if (F_StrICmp(value, hb_XPATH_PARAMETER_SENTINEL) == 0) {
      if (undefined) hb_StringsAppend(undefined, node(i).parameterName);
    } else if (node(i).type == hb_XPATH_NODE_HANDLER) {
      hb_StrSet(&node(i).nodeTest, value);
    } else {
      hb_StrSet(&node(i).value, value);
    }
    hb_StrFree(&value);
  }
  hb_gWalkStep = saved;
  return undefined;
}

/*
 * Append to `nodes` (when given) the indexes of a sequence's nodes that hold a
 * parameter reference; returns 1 when there is any, else 0.
 */
IntT hb_XPathListParameters(hb_XPathSeqT sequence, F_UIntsT *nodes) {
  if (!isCompiled(sequence)) return 0;
  IntT any = 0;
  IntT saved = hb_gWalkStep;
  hb_gWalkStep = hb_WALK_DOWN;
  for (IntT i = node(sequence).firstChild; i > 0 && i != sequence; i = hb_XPathWalkNext(i)) {
    if (hb_gWalkStep == hb_WALK_UP || hb_StrIsEmpty(node(i).parameterName)) continue;
    any = 1;
    if (nodes) hb_UIntsPush(nodes, static_cast<UIntT>(i));
  }
  hb_gWalkStep = saved;
  return any;
}

/* Forget every parameter. */
void hb_XPathClearParameters(void) {
  hb_StringsFree(&hb_gXPathParamNames);
  hb_StringsFree(&hb_gXPathParamValues);
}

/* ---------------------------------------------------------------- options and limits */

/* Set whether an attribute operand without a value takes its definition's
 * defaults (0 or 1; other values are ignored). */
void hb_XPathSetUseEddDefaults(IntT use) {
  if (use == 0 || use == 1) hb_gXPathUseEddDefaults = use;
}

/* Set whether fmchap:: and fmfile:: steps may open documents (0 or 1; other
 * values are ignored). */
void hb_XPathSetOpenFiles(IntT open) {
  if (open == 0 || open == 1) hb_gXPathOpenFiles = open;
}

/* Set how many characters of element text an operand reads (2 to 9999; other
 * values are ignored). */
void hb_XPathSetTextMax(IntT count) {
  if (count > 1 && count < 10000) hb_gXPathTextMax = count;
}

/* Set the cache limit in nodes, as given, and return it. */
IntT hb_XPathSetCacheLimit(IntT limit) {
  hb_gXPathCacheLimit = limit;
  return limit;
}

/* Set the match limit of xpath_MatchAll, as given, and return it. */
IntT hb_XPathSetMaxMatches(IntT limit) {
  hb_gXPathMaxMatches = limit;
  return limit;
}

/* Return the cache limit in nodes. */
IntT hb_XPathGetCacheLimit(void) { return hb_gXPathCacheLimit; }

#if HB_BUILD_HOST_VERSION > 13
/* Return the match limit of xpath_MatchAll. */
IntT hb_XPathGetMaxMatches(void) { return hb_gXPathMaxMatches; }
#endif

/* ---------------------------------------------------------------- axis queries */

/* Return the axis of a compiled sequence's first step, or 0. */
IntT hb_XPathFirstAxis(hb_XPathSeqT sequence) {
  IntT step = isCompiled(sequence) ? hb_XPathGetHandlerNode(sequence, 1) : 0;
  return step ? node(step).axis : 0;
}

/*
 * Return the axis of the last step of a sequence, or of the expression when it
 * is not empty (compiled first, reporting errors with `report`); 0 for a
 * number of 0 or less, an error code or a failed compilation.
 */
IntT hb_XPathLastAxis(ConStringT expression, hb_XPathSeqT sequence, IntT report) {
  if (!hb_StrIsEmpty(expression)) sequence = hb_XPathCompile(expression, report);
  if (!isSequence(sequence) || !isCompiled(sequence)) return 0;
  IntT step = hb_XPathLastStep(sequence);
  return step ? node(step).axis : 0;
}

/* ---------------------------------------------------------------- messages */

/*
 * Show the text framed as the engine's message in a notice and return the
 * alert's answer. A text longer than the frame's buffer is cut.
 */
IntT hb_XPathMessage(ConStringT text) {
  char framed[MESSAGE_BUF_SIZE];
  std::snprintf(framed, sizeof framed, "--> XPath Engine Message <--\n\n%s", text ? text : "");
  return F_ApiAlert(framed, FF_ALERT_CONTINUE_NOTE);
}
