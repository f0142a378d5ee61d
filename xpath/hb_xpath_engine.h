/*
 * The XPath engine's face to the rest of the plug-in: initialisation with its
 * three limits, compilation and iteration of an expression by sequence number,
 * the collecting calls (all matches, their values), "$name" parameters, the
 * options that shape evaluation, the framed message box and the console dump of
 * a compiled tree. Every returned string or list is new and belongs to the
 * caller unless the routine says otherwise.
 */
#ifndef HB_XPATH_ENGINE_H
#define HB_XPATH_ENGINE_H

#include <fdk/fdk.h>

#include "hb_xpath_compile.h"
#include "hb_xpath_nodes.h"

/* The defaults of the three limits of hb_XPathInit and of the text option. */
#define hb_XPATH_DEFAULT_MAX_EXPR_LENGTH 255
#define hb_XPATH_DEFAULT_CACHE_LIMIT 1000
#define hb_XPATH_DEFAULT_MAX_MATCHES 10000
#define hb_XPATH_DEFAULT_TEXT_MAX 255

/* The value of a parameter that is not defined. */
#define hb_XPATH_PARAMETER_SENTINEL "BogusParameterBogusParameterBogusParameterBogusParameter"

/* ---- Settings */

/* The longest expression pre-validation accepts, in bytes (literals counted
 * as written). */
extern IntT hb_gXPathMaxExprLength;
/* Matches xpath_MatchAll may collect (0 until hb_XPathInit). */
extern IntT hb_gXPathMaxMatches;
/* 1: fmchap:: and fmfile:: steps may open documents. */
extern IntT hb_gXPathOpenFiles;
/* 1: an attribute operand without a value takes its definition's defaults. */
extern IntT hb_gXPathUseEddDefaults;
/* Characters of element text read as an operand value. */
extern IntT hb_gXPathTextMax;
/* Parameter names (without "$") and their values, parallel lists. */
extern F_StringsT hb_gXPathParamNames;
extern F_StringsT hb_gXPathParamValues;
/* Paths of the documents fmchap:: and fmfile:: steps opened; they stay open
 * and a caller may close them. */
extern F_StringsT hb_gXPathOpenedDocs;
/* The error report's template and report paths in the plug-in's folder. */
extern StringT hb_gXPathTemplatePath;
extern StringT hb_gXPathReportPath;
/* 1 once hb_XPathInit's one-time set-up ran. */
extern IntT hb_gXPathInitDone;

/* ---- Initialisation */
void hb_XPathInit(IntT cacheLimit, IntT maxExprLength, IntT maxMatches);

/* ---- Iteration (hb_XPathCompile is in hb_xpath_compile.h) */
IntT hb_XPathResetSequence(hb_XPathSeqT sequence, IntT restoreParameters);
F_ObjHandleT hb_XPathFindNext(F_ObjHandleT doc, F_ObjHandleT context, hb_XPathSeqT sequence,
                              F_ObjHandleT flow);
F_ObjHandleT hb_XPathFindFirst(F_ObjHandleT doc, F_ObjHandleT context, ConStringT expression,
                               F_ObjHandleT *outDoc, IntT *outAttributeIndex, IntT report);

/* Forget what the engine keeps of a document between calls, once it closed. */
void hb_XPathForgetDocument(F_ObjHandleT doc);

/* ---- Collecting */
IntT xpath_MatchAll(F_ObjHandleT doc, F_ObjHandleT context, IntT attributeIndex, hb_XPathSeqT sequence,
                    F_ObjHandleT scope, IntT maximum, F_UIntsT *elements, F_UIntsT *attributeIndexes,
                    F_UIntsT *documents);
IntT hb_XPathMatchCollected(const F_UIntsT *elements, const F_UIntsT *attributeIndexes,
                            const F_UIntsT *documents, F_ObjHandleT element, IntT attributeIndex,
                            F_ObjHandleT doc);
F_StringsT *hb_XPathGetValues(F_StringsT *values, F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT flow,
                              ConStringT expression, IntT report);
F_UIntsT *hb_XPathFindAll(F_UIntsT *elements, F_ObjHandleT doc, F_ObjHandleT context, ConStringT expression,
                          IntT maximum, F_UIntsT *documents, IntT report);
IntT hb_XPathMatchValues(F_ObjHandleT doc, F_ObjHandleT element, F_StringsT *values, IntT attributeIndex,
                         IntT maxChars);

/* ---- Parameters */
void hb_XPathSetParameter(ConStringT name, ConStringT value);
StringT hb_XPathGetParameter(ConStringT name);
F_StringsT *hb_XPathSubstituteParameters(F_StringsT *undefined, hb_XPathSeqT sequence);
IntT hb_XPathListParameters(hb_XPathSeqT sequence, F_UIntsT *nodes);
void hb_XPathClearParameters(void);

/* ---- Options and limits */
void hb_XPathSetUseEddDefaults(IntT use);
void hb_XPathSetOpenFiles(IntT open);
void hb_XPathSetTextMax(IntT count);
IntT hb_XPathSetMaxExprLength(IntT length);
IntT hb_XPathSetCacheLimit(IntT limit);
IntT hb_XPathSetMaxMatches(IntT limit);
IntT hb_XPathGetCacheLimit(void);
#if HB_BUILD_HOST_VERSION > 13
IntT hb_XPathGetMaxMatches(void);
#endif

/* ---- Axis queries */
IntT hb_XPathFirstAxis(hb_XPathSeqT sequence);
IntT hb_XPathLastAxis(ConStringT expression, hb_XPathSeqT sequence, IntT report);

/* ---- Messages and the tree dump */
IntT hb_XPathMessage(ConStringT text);
void hb_XPathDumpTree(ConStringT expression, hb_XPathSeqT sequence);

#endif /* HB_XPATH_ENGINE_H */
