/*
 * Navigation over element trees without the walker: depth, counts and
 * positions among siblings, children, siblings and ancestors by tag, the flow
 * that holds an object, and the steps between a book's elements and the root
 * elements of its components' documents.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"

#include "hb_docs.h"
#include "hb_strings.h"

namespace {

F_ObjHandleT parentOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_ParentElement); }
F_ObjHandleT firstChildOf(F_ObjHandleT doc, F_ObjHandleT e) {
  return F_ApiGetId(doc, e, FP_FirstChildElement);
}
F_ObjHandleT nextOf(F_ObjHandleT doc, F_ObjHandleT e) { return F_ApiGetId(doc, e, FP_NextSiblingElement); }

}  // namespace

/* ---------------------------------------------------------------- depth and counts */

/*
 * Return the number of parent steps from the element up to `ancestor` (0: its
 * topmost ancestor), or up to the top when `ancestor` is not above it. Document
 * 0 means the active document; -1 without document or element.
 */
IntT hb_ElementDepth(F_ObjHandleT doc, F_ObjHandleT ancestor, F_ObjHandleT element) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc || !element) return -1;
  if (!ancestor) ancestor = hb_GetTopAncestor(doc, element);
  IntT depth = 0;
  for (F_ObjHandleT e = element; e != ancestor;) {
    e = parentOf(doc, e);
    if (!e) break;
    ++depth;
  }
  return depth;
}

/*
 * Return the number of the element's children with the tag; with an empty tag,
 * of those with a tag, and with `countUntagged` 1 also of the untagged ones. 0
 * without document or element.
 */
IntT hb_CountChildren(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT countUntagged) {
  if (!doc || !element) return 0;
  IntT count = 0;
  for (F_ObjHandleT c = firstChildOf(doc, element); c; c = nextOf(doc, c)) {
    if (!hb_StrIsEmpty(tag)) {
      count += hb_ElementTagIs(doc, c, tag, 0) ? 1 : 0;
    } else {
      count += hb_ElementHasTag(doc, c) || countUntagged == 1 ? 1 : 0;
    }
  }
  return count;
}

/* Return hb_CountChildren of the element's parent; 1 for an element without
 * parent, 0 without document or element. */
IntT hb_CountSiblings(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT countUntagged) {
  if (!doc || !element) return 0;
  F_ObjHandleT parent = parentOf(doc, element);
  return parent ? hb_CountChildren(doc, parent, tag, countUntagged) : 1;
}

/*
 * Return the n-th child (from 1) of the element, or with `ofParent` of its
 * parent; 0 when there are fewer or n is below 1. hb_gError 200 without
 * document, 201 without element.
 */
F_ObjHandleT hb_GetNthChild(F_ObjHandleT doc, F_ObjHandleT element, IntT n, IntT ofParent) {
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  if (ofParent) element = parentOf(doc, element);
  if (!element || n < 1) return 0;
  F_ObjHandleT c = firstChildOf(doc, element);
  for (IntT i = 1; c && i < n; ++i) c = nextOf(doc, c);
  return c;
}

/*
 * With mode 1 return the element's position (from 1) among its parent's
 * children, else the number of those children; 0 for an element without
 * parent. hb_gError 200 or 201 as for hb_GetNthChild.
 */
IntT hb_GetSiblingPosition(F_ObjHandleT doc, F_ObjHandleT element, IntT mode) {
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  F_ObjHandleT parent = parentOf(doc, element);
  if (!parent) return 0;
  IntT count = 0;
  for (F_ObjHandleT c = firstChildOf(doc, parent); c; c = nextOf(doc, c)) {
    ++count;
    if (mode == 1 && c == element) return count;
  }
  return count;
}

/* ---------------------------------------------------------------- by tag */

/* Return the first child with the tag (read with its suffix on request), or 0. */
F_ObjHandleT hb_FindChildByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT withSuffix) {
  if (!doc || !element) return 0;
  F_ObjHandleT first = firstChildOf(doc, element);
  if (!first || hb_ElementTagIs(doc, first, tag, withSuffix)) return first;
  return hb_FindNextSiblingByTag(doc, first, tag, withSuffix);
}

/* Return the nearest following sibling with the tag, or 0. */
F_ObjHandleT hb_FindNextSiblingByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag,
                                     IntT withSuffix) {
  if (!doc || !element) return 0;
  for (F_ObjHandleT s = nextOf(doc, element); s; s = nextOf(doc, s))
    if (hb_ElementTagIs(doc, s, tag, withSuffix)) return s;
  return 0;
}

#if HB_BUILD_HOST_VERSION >= 14
/* As hb_GetAncestorByTag, with hb_gError 200 without document or element. */
F_ObjHandleT hb_FindAncestorByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT includeSelf) {
  if (!doc || !element) return (hb_gError = hb_ERR_NO_DOC), 0;
  return hb_GetAncestorByTag(doc, element, tag, includeSelf);
}
#endif

/* Return the nearest ancestor with the tag, from the element itself with
 * `includeSelf`; 0 when none. */
F_ObjHandleT hb_GetAncestorByTag(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT includeSelf) {
  for (F_ObjHandleT e = includeSelf ? element : parentOf(doc, element); e; e = parentOf(doc, e))
    if (hb_ElementTagIs(doc, e, tag, 0)) return e;
  return 0;
}

/*
 * From the element's parent upward: with `ancestor` given, that element when it
 * is an ancestor; else the nearest ancestor with the tag. 0 when none; hb_gError
 * 200 without document or element.
 */
F_ObjHandleT hb_FindAncestor(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, F_ObjHandleT ancestor) {
  if (!doc || !element) return (hb_gError = hb_ERR_NO_DOC), 0;
  for (F_ObjHandleT e = parentOf(doc, element); e; e = parentOf(doc, e)) {
    if (ancestor ? e == ancestor : hb_ElementTagIs(doc, e, tag, 0)) return e;
  }
  return 0;
}

/* ---------------------------------------------------------------- books and flows */

/*
 * Return the element's first child. A book element without children leads into
 * its component's open document: the root of that document's "Main" flow, with
 * the document stored in `childDoc`. 0 (and `childDoc` 0) when there is none.
 */
F_ObjHandleT hb_GetFirstChildAcrossBook(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT *childDoc) {
  if (childDoc) *childDoc = 0;
  if (!doc || !element) return 0;
  if (F_ObjHandleT first = firstChildOf(doc, element)) return first;
  if (FO_KindOf(doc) != FO_Book || !childDoc) return 0;
  F_ObjHandleT component = F_ApiGetId(doc, element, FP_BookComponent);
  F_ObjHandleT componentDoc = component ? hb_GetOpenComponentDoc(doc, component) : 0;
  F_ObjHandleT root = componentDoc ? hb_GetRootElement(componentDoc, "Main", 0) : 0;
  if (root) *childDoc = componentDoc;
  return root;
}

/*
 * Return the element's parent. A document's root leads out to the book that
 * lists the document: the element of its component there, with the book stored
 * in `book`. 0 (and `book` 0) when there is none.
 */
F_ObjHandleT hb_GetParentAcrossBook(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT *book) {
  if (book) *book = 0;
  if (!doc || !element) return 0;
  if (F_ObjHandleT parent = parentOf(doc, element)) return parent;
  if (FO_KindOf(doc) == FO_Book || !book) return 0;
  F_ObjHandleT owner = hb_FindBookOfDoc(doc);
  if (!owner) return 0;
  StringT name = F_ApiGetString(0, doc, FP_Name);
  F_ObjHandleT result = 0;
  for (F_ObjHandleT c = hb_BookFirstComponent(owner, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(owner, hb_COMPONENT_FILE)) {
    StringT componentName = F_ApiGetString(owner, c, FP_Name);
    bool same = hb_StrIEqual(componentName, name);
    hb_StrFree(&componentName);
    if (same) {
      result = F_ApiGetId(owner, c, FP_ComponentElement);
      break;
    }
  }
  hb_StrFree(&name);
  if (result) *book = owner;
  return result;
}

/*
 * Return the element of the document's component in the open book that lists
 * it (the component found by `path`, see hb_FindComponentOfDoc), or 0; the book
 * (0 when none) goes to `book` when given.
 */
F_ObjHandleT hb_GetBookComponentElement(F_ObjHandleT doc, ConStringT path, F_ObjHandleT *book) {
  F_ObjHandleT owner = hb_FindBookOfDoc(doc);
  if (book) *book = owner;
  F_ObjHandleT component = owner ? hb_FindComponentOfDoc(owner, doc, path) : 0;
  return component ? F_ApiGetId(owner, component, FP_ComponentElement) : 0;
}

/*
 * Return the flow that holds the object: for an element the flow whose root is
 * its topmost ancestor; for a paragraph or text frame the flow one of whose
 * text frames it is (in). 0 for other objects and when none.
 */
F_ObjHandleT hb_GetFlowOfObject(F_ObjHandleT doc, F_ObjHandleT object) {
  if (!doc || !object) return 0;
  UIntT kind = FO_KindOf(object);
  if (kind == FO_Element) {
    F_ObjHandleT top = hb_GetTopAncestor(doc, object);
    for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
         flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc))
      if (F_ApiGetId(doc, flow, FP_HighestLevelElement) == top) return flow;
    return 0;
  }
  if (kind == FO_Pgf) {
    object = F_ApiGetId(doc, object, FP_InTextFrame);
  } else if (kind != FO_TextFrame) {
    return 0;
  }
  for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
       flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc))
    for (F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow); frame;
         frame = F_ApiGetId(doc, frame, FP_NextTextFrameInFlow))
      if (frame == object) return flow;
  return 0;
}
