/*
 * Elements and attributes: the element walker and the searches over it, the root
 * element of a flow or book, the tag and text
 * of an element, places around it as element ranges, the element selection,
 * editing elements, and
 * reading and writing its attribute values and the attribute
 * definitions its element definition gives it. Every returned string or list is
 * new and belongs to the caller.
 */
#ifndef HB_ELEMENTS_H
#define HB_ELEMENTS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Places around an element, as element ranges. */
typedef enum {
  /* Numbering starts at 1, so a zero passed where one of these places is expected matches none of
     them. The six values run from 1 to 6 in the order listed. */
  hb_BEFORE_ELEMENT = 1,
  hb_AFTER_ELEMENT = 2,
  hb_BEGINNING_OF_BRANCH = 3,
  hb_END_OF_BRANCH = 4,
  hb_SELECT_ELEMENT = 5,
  hb_SELECT_CONTENTS = 6
} hb_ElementRangeKindT;

/* The shape of a document's element selection. */
typedef enum {
  /* These shapes also start at 1 and run to 6, so a zero lies outside the set and cannot be
     mistaken for any shape listed here. */
  hb_SEL_NOTHING = 1,
  hb_SEL_INSERTION_POINT = 2,
  hb_SEL_TEXT = 3,
  hb_SEL_UNTAGGED = 4,
  hb_SEL_ONE_ELEMENT = 5,
  hb_SEL_OTHER = 6
} hb_SelectionKindT;

/* ---- The element walker: one pre-order walk state shared by every walk. A walk
 * sets both variables to 1, treats an element returned with step hb_WALK_UP as
 * visited before, skips a subtree by setting the step to hb_WALK_UP, and keeps an
 * outer walk's state by pushing the step or saving the step or both variables. */
extern IntT hb_gWalkEnabled;
/* This is a single global, so a walk started inside another walk overwrites the outer walk's
   value. Wrapping the inner walk in hb_WalkPushStep and hb_WalkPopStep keeps the outer value. */
extern IntT hb_gWalkStep;
/* Holds the steps saved by hb_WalkPushStep. Every walk shares this one list, so each push must be
   matched by exactly one pop, with the last value pushed being the first one popped. */
extern F_UIntsT hb_gWalkStepStack;
/* Works from hb_gWalkEnabled and hb_gWalkStep rather than from state of its own. Two walks whose
   calls interleave therefore disturb each other unless the outer walk's values are saved first. */
F_ObjHandleT hb_WalkNext(F_ObjHandleT doc, F_ObjHandleT element);
F_ObjHandleT hb_WalkNextTagged(F_ObjHandleT doc, F_ObjHandleT element);
/* Saves only the step. An inner walk that also changes hb_gWalkEnabled needs that variable saved
   and restored separately, as the walker rule above allows. */
void hb_WalkPushStep(void);
/* Restores the most recently pushed step. Call it after the inner walk has ended and before the
   outer walk's next hb_WalkNext. */
void hb_WalkPopStep(void);

/* ---- Roots, searches and walks over element trees */
F_ObjHandleT hb_GetRootElement(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId);
F_ObjHandleT hb_GetTopAncestor(F_ObjHandleT doc, F_ObjHandleT element);
F_ObjHandleT hb_FindElement(F_ObjHandleT doc, F_ObjHandleT start, ConStringT tag, ConStringT attribute,
                            ConStringT value, ConStringT flow);
F_ObjHandleT hb_FindElementById(F_ObjHandleT doc, ConStringT flow, F_ObjHandleT start, ConStringT value);
F_ObjHandleT hb_FindElementByText(F_ObjHandleT doc, F_ObjHandleT start, ConStringT tag, ConStringT text);
IntT hb_CountDescendants(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT plusOne,
                         IntT countUntagged);
void hb_SortElementsInDocOrder(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root, F_UIntsT *list);
void hb_SortConnectedElements(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root, F_UIntsT *list);
void hb_ReapplyElementDefs(F_ObjHandleT doc, F_ObjHandleT element, IntT wholeSubtree);

/* ---- Navigation without the walker */
IntT hb_ElementDepth(F_ObjHandleT doc, F_ObjHandleT ancestor, F_ObjHandleT element);
IntT hb_CountChildren(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT countUntagged);
IntT hb_CountSiblings(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT countUntagged);
F_ObjHandleT hb_GetNthChild(F_ObjHandleT doc, F_ObjHandleT element, IntT n, IntT ofParent);
IntT hb_GetSiblingPosition(F_ObjHandleT doc, F_ObjHandleT element, IntT mode);
/* The withSuffix flag also appears in hb_GetElementTag. There, an element tagged Para with a
   non-empty tag suffix x reads as Para(x), and hb_ElementTagIs compares against that joined form.
   So with the flag set, a tag argument matches there only if it includes the parenthesised suffix;
   with the flag clear, the plain Para matches. */
F_ObjHandleT hb_FindChildByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT withSuffix);
F_ObjHandleT hb_FindNextSiblingByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT withSuffix);
#if HB_BUILD_HOST_VERSION >= 14
/* Declared only when HB_BUILD_HOST_VERSION is at least 14, so code built for older hosts cannot
   call it. hb_GetAncestorByTag, below, takes the same parameters and is always declared. */
F_ObjHandleT hb_FindAncestorByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT includeSelf);
#endif
F_ObjHandleT hb_GetAncestorByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT includeSelf);
F_ObjHandleT hb_FindAncestor(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, F_ObjHandleT ancestor);
F_ObjHandleT hb_GetFirstChildAcrossBook(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT *childDoc);
F_ObjHandleT hb_GetParentAcrossBook(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT *book);
F_ObjHandleT hb_GetBookComponentElement(F_ObjHandleT doc, ConStringT path, F_ObjHandleT *book);
F_ObjHandleT hb_GetFlowOfObject(F_ObjHandleT doc, F_ObjHandleT object);

/* ---- Tags and text */
StringT hb_GetElementTag(F_ObjHandleT doc, F_ObjHandleT element, IntT withSuffix);
StringT hb_GetElementText(F_ObjHandleT doc, F_ObjHandleT element, IntT firstParagraphOnly, IntT maxChars,
                          IntT wholeElement, IntT paragraphEndsAsNewlines);
StringT hb_GetElementTextNumbered(F_ObjHandleT doc, F_ObjHandleT element, IntT maxChars, IntT wholeElement,
                                  IntT withNumber, IntT tabsAsBlanks);
StringT hb_GetElementPrefix(F_ObjHandleT doc, F_ObjHandleT element, IntT tabsAsBlanks);

/* ---- Element ranges */
IntT hb_MakeElementRange(F_ObjHandleT doc, F_ObjHandleT element, IntT kind, F_ElementRangeT *range);
IntT hb_SelectElementRange(F_ObjHandleT doc, F_ObjHandleT element, IntT kind);
void hb_SelectElement(F_ObjHandleT doc, F_ObjHandleT element);
void hb_WholeElementRange(F_ObjHandleT doc, F_ObjHandleT element, F_ElementRangeT *range);
/* The destination comes first and the source second, and only `to` is writable. Passing the
   arguments the other way round fails to compile whenever the source is const. */
void hb_CopyElementRange(F_ElementRangeT *to, const F_ElementRangeT *from);
/* Both ranges are const, so comparing them changes neither one. The result is an IntT flag, not
   the bool returned by hb_ElementHasTag and hb_ElementTagIs. */
IntT hb_ElementRangesEqual(const F_ElementRangeT *a, const F_ElementRangeT *b);
void hb_ClearElementRange(F_ElementRangeT *range);

/* ---- Element selections */
F_ObjHandleT hb_GetSelectedElement(F_ObjHandleT doc, IntT insertionAsElement, IntT viaGraphic);
F_UIntsT hb_GetSelectedElements(F_ObjHandleT doc, IntT insertionAsElement, IntT viaGraphic);
F_ObjHandleT hb_GetSelectedElementOnScreen(F_ObjHandleT *doc);
F_ObjHandleT hb_GetSelectedWholeElement(F_ObjHandleT doc, IntT elementType, IntT anyTag);
IntT hb_GetSelectionKind(F_ObjHandleT doc);
IntT hb_ElementSelectionRelation(F_ObjHandleT doc, F_ObjHandleT element);

/* ---- Element editing: new elements and text, moves, retagging, deletion,
 * unique IDs, the clipboard, character properties over an element's text, and
 * bringing an object into view. Each changes the document's selection. */
F_ObjHandleT hb_NewElementAt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT kind);
F_ObjHandleT hb_NewElementAfter(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag);
IntT hb_InsertTextInElement(F_ObjHandleT doc, F_ObjHandleT element, ConStringT text, IntT kind);
IntT hb_MoveElement(F_ObjHandleT doc, F_ObjHandleT element, IntT direction);
IntT hb_RetagElement(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag);
IntT hb_DeleteElement(F_ObjHandleT doc, F_ObjHandleT element);
void hb_ClearElementContent(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_UnwrapTextObject(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_CopyElement(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_SetUniqueId(F_ObjHandleT doc, F_ObjHandleT element, const F_StringsT *knownIds, IntT length,
                    IntT force);
StringT hb_RandomLetters(IntT length);
void hb_SetElementTextRef(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT objectId,
                          ConStringT objectName, IntT mode, IntT objectHoldsParagraphs);
void hb_SetSubtreeTextRef(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT objectId,
                          ConStringT objectName, IntT mode);
void hb_SetElementTextFlag(F_ObjHandleT doc, F_ObjHandleT element);
void hb_ClearElementTextFlag(F_ObjHandleT doc, F_ObjHandleT element);
void hb_ShowObject(F_ObjHandleT doc, F_ObjHandleT object);

/* ---- Element tests and definition lists */
IntT hb_HasContent(F_ObjHandleT doc, F_ObjHandleT object);
IntT hb_IsElementEmpty(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_IsSingleTextContainer(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_ElementListHasFlag(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_IsInElementCatalog(F_ObjHandleT doc, ConStringT tag, F_ObjHandleT definition, IntT flags);
F_StringsT hb_ListElementDefs(F_ObjHandleT doc, IntT sorted, IntT caseSensitive);
void hb_ListElementDefsOfType(F_ObjHandleT doc, IntT elementType, F_StringsT *list);
IntT hb_ElementDefHasType(F_ObjHandleT doc, ConStringT tag, IntT elementType);
F_StringsT hb_ListConditionTags(F_ObjHandleT doc);
IntT hb_IsStructureView(F_ObjHandleT window);

/* ---- Attributes: lookup */
IntT hb_GetAttributeIndex(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
IntT hb_GetAttributeIndexIgnoreCase(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
/* Searches an F_AttributesT list held in memory rather than an element, so it needs no document
   handle. It can work on lists filled by hb_GetElementAttributes or returned by
   hb_CollectAttributes, and caseSensitive chooses how names are compared. */
IntT hb_AttributesFind(const F_AttributesT *attributes, ConStringT name, IntT caseSensitive);
IntT hb_GetAttributeIndexByType(F_ObjHandleT doc, F_ObjHandleT element, IntT type);
IntT hb_GetAttributeType(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT name);
IntT hb_IsAttributeDefined(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index);

/* ---- Attributes: reading */
IntT hb_GetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, StringT *value);
IntT hb_GetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, StringT *value);
F_StringsT hb_GetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                                 IntT splitAtBlanks, IntT withDefaults);
IntT hb_GetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
IntT hb_GetAttributeDef(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, F_AttributeDefT *definition);
void hb_GetAttributeDefaults(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                             F_StringsT *defaults);
/* Unlike the other attribute readers, this one takes the list it fills as its first argument,
   before doc and element. It also returns an IntT of its own. */
IntT hb_GetElementAttributes(F_AttributesT *attributes, F_ObjHandleT doc, F_ObjHandleT element,
                             IntT withDefaults, IntT splitAtBlanks);
void hb_GetChildrenAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name,
                                   F_StringsT *values);

/* ---- A yes/no value of an element: an attribute, or its text (hb_StrToBool) */
IntT hb_GetElementBool(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                       IntT defaultValue);

/* ---- Attributes: writing */
IntT hb_SetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value);
void hb_SetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT value);
void hb_SetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT number);
void hb_SetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                           const F_StringsT *values, IntT joinWithBlanks);
IntT hb_AddAttributeValueUpTo(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value,
                              IntT maxValues);
IntT hb_RemoveAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value);
IntT hb_CopyAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT sourceName, IntT sourceIndex,
                            ConStringT targetName, IntT targetIndex, IntT mode);

/* ---- Attribute lists in memory, and collections over documents */
void hb_AttributesInit(F_AttributesT *list, IntT n, IntT releaseOld);
void hb_AttributesFree(F_AttributesT *list);
void hb_AttributesAddEmpty(F_AttributesT *list);
/* Only dest is writable, while source is const. The filter, docId and elemId arguments shape the
   merge, so the same source can merge differently into the same dest. */
IntT hb_AttributesMerge(F_AttributesT *dest, const F_AttributesT *source, IntT filter, F_ObjHandleT docId,
                        F_ObjHandleT elemId);
void hb_AttributesSplitValues(F_AttributesT *list);
IntT hb_AttributesJoinValues(F_AttributesT *list, ConStringT separator);
void hb_AttributesRemove(F_AttributesT *list, IntT index, ConStringT name);
IntT hb_AttributesTokenizeValues(F_AttributesT *attributes, ConStringT separators);
IntT hb_AttributesAddValue(F_AttributesT *attributes, IntT index, ConStringT name, ConStringT value,
                           IntT allowDuplicate);
void hb_AttributesSort(F_AttributesT *attributes, IntT byName, IntT sortValues);
void hb_AttributesReorder(F_AttributesT *attributes, const F_StringsT *names);
void hb_AttributesRemoveBlankValues(F_AttributesT *attributes);
void hb_AttributesShow(const F_AttributesT *attributes, IntT alsoToConsole);
/* hb_GetRootElement takes the same three leading arguments. In that function a non-zero flowId
   wins over flowName, an empty flowName or "Main" means the main flow, and a book as doc yields
   the book's highest-level element with both flow arguments ignored. A document 0, or any object
   that is neither a document nor a book, yields 0 there. */
F_StringsT hb_CollectAttributeValues(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId,
                                     ConStringT name, F_UIntsT *elements, IntT withDefaults);
/* The first argument may be a document or a book. hb_GetRootElement shows the same split, reading
   a book's highest-level element directly but going through a flow for a document. */
F_AttributesT hb_CollectAttributes(F_ObjHandleT docOrBook, IntT allFlows, IntT withDefaults,
                                   IntT splitAtBlanks, IntT skipIdAttributes);

#endif /* HB_ELEMENTS_H */
