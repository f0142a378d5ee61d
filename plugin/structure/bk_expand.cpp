/*
 * Expand and collapse: the Structure View display of elements (element property
 * 1627 collapsed, 1635 attribute display) over one element, a tree or the
 * selected components of a book, the sublevel commands, the element-boundary
 * toggle and Ctrl+A. Nothing here changes what a document holds: only its
 * display properties and its selection.
 */
#include "bk_expand.h"

#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_commands.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_paths.h"
#include "hb_strings.h"

IntT gCtrlAWarned = 0;
F_ElementRangeT gCtrlALastRange = {};
IntT gCtrlAContentsSelected = 0;
IntT gCtrlAUntaggedStart = 0;

namespace {

/* The status dialog's title in book mode (not translated). */
constexpr ConStringT STATUS_TITLE = "Expand/Collapse";
/* Ctrl+A modes (gCtrlAMode): the host's own, and select element first (SELECT_E). */
constexpr IntT CTRL_A_HOST = 1;
constexpr IntT CTRL_A_SELECT_E = 2;

constexpr ConStringT CTRL_A_WARNING =
    "Your settings are configured to modify the normal behavior of the Ctrl+A shortcut. You can eliminate "
    "this change and/or prevent the appearance of this warning by editing the \"additional settings\" "
    "file. Would you like to open that file now?\n\nIf you like things the way they are, just click \"No\" "
    "to continue. This warning will not appear again this session.";

/* Write a display property of an element. From FrameMaker 2017 on it is read
 * first and written only when the value changes. */
void setDisplay(F_ObjHandleT doc, F_ObjHandleT element, IntT property, IntT value) {
#if HB_BUILD_HOST_VERSION >= 14
  if (F_ApiGetInt(doc, element, property) == value) return;
#endif
  F_ApiSetInt(doc, element, property, value);
}

/* Apply one action to one element; the actions that expand to an element
 * change nothing here. */
void applyAction(IntT action, F_ObjHandleT doc, F_ObjHandleT element) {
  switch (action) {
    case BK_EXPAND_ELEMENTS:
    case BK_EXPAND_WHOLE_TREE:
      setDisplay(doc, element, FP_ElementIsCollapsed, 0);
      break;
    case BK_COLLAPSE_ELEMENTS:
    case BK_COLLAPSE_WHOLE_TREE:
      setDisplay(doc, element, FP_ElementIsCollapsed, 1);
      break;
    case BK_SHOW_ALL_ATTRS:
      setDisplay(doc, element, FP_AttrDisplay, FV_AttrDisplayAll);
      break;
    case BK_SHOW_POPULATED_ATTRS:
      setDisplay(doc, element, FP_AttrDisplay, FV_AttrDisplayPopulatedRequired);
      break;
    case BK_HIDE_ATTRS:
      setDisplay(doc, element, FP_AttrDisplay, FV_AttrDisplayNone);
      break;
    default:
      break;
  }
}

/* Apply the action to the element and every element below it, in walker order
 * from a fresh step (a step left "up" by an earlier walk would pass over the
 * first child's subtree). */
void applyToSubtree(IntT action, F_ObjHandleT doc, F_ObjHandleT start) {
  applyAction(action, doc, start);
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  for (F_ObjHandleT e = F_ApiGetId(doc, start, FP_FirstChildElement); e && e != start;
       e = hb_WalkNext(doc, e))
    if (hb_gWalkStep != hb_WALK_UP) applyAction(action, doc, e);
}

/* Expand the element and its ancestors, select it and draw the Structure View
 * again. */
void expandToElement(F_ObjHandleT doc, F_ObjHandleT element) {
  for (F_ObjHandleT e = element; e; e = F_ApiGetId(doc, e, FP_ParentElement))
    setDisplay(doc, e, FP_ElementIsCollapsed, 0);
  hb_SelectElement(doc, element);
  hb_ReopenStructureView(1);
}

/* Show which document of a book is at hand in the status dialog. */
void showProcessing(F_ObjHandleT doc) {
  StringT name = hb_GetFileName(doc, nullptr);
  StringT line = hb_StrNew("Currently processing: ");
  hb_StrAppend(&line, name);
  hb_StatusDialogSetLines("Performing expand/collapse action...", line, "", "Press Esc to cancel");
  hb_StrFree(&line);
  hb_StrFree(&name);
}

/* Find the documents a book-wide command starts from: the active document, or
 * else the first open selected component of the active book. OUT: the book (0
 * outside book mode). Returns 0 when there is neither. */
F_ObjHandleT firstDocument(F_ObjHandleT *book) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  *book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!doc && *book) doc = hb_NextSelectedComponentDoc(*book, 0, 0);
  return doc;
}

/* Return 1 when the element is untagged text. */
bool isUntagged(F_ObjHandleT doc, F_ObjHandleT element) {
  StringT tag = hb_GetElementTag(doc, element, 0);
  bool untagged = hb_StrIsEmpty(tag);
  hb_StrFree(&tag);
  return untagged;
}

/* Choose the element whose contents or whole Ctrl+A selects, from the selection. */
F_ObjHandleT ctrlAElement(F_ObjHandleT doc, const F_ElementRangeT &sel) {
  if (sel.beg.childId != sel.end.childId) return sel.beg.parentId;
  if (!sel.beg.childId) {
    F_ObjHandleT last = F_ApiGetId(doc, sel.beg.parentId, FP_LastChildElement);
    return last && isUntagged(doc, last) ? last : sel.beg.parentId;
  }
  F_ObjHandleT child = sel.beg.childId;
  if (sel.beg.offset > 0 || sel.end.offset > 0) return child;
  if (isUntagged(doc, child)) return child;
  F_ObjHandleT previous = F_ApiGetId(doc, child, FP_PrevSiblingElement);
  return previous && isUntagged(doc, previous) ? previous : sel.beg.parentId;
}

/* Select the element's contents or the whole element for this press of Ctrl+A.
 * Returns 1 when the selection was made. */
IntT ctrlAToggle(F_ObjHandleT doc, F_ObjHandleT element, bool firstPress) {
  IntT kind;
  if (firstPress) {
    gCtrlAUntaggedStart = isUntagged(doc, element);
    kind = hb_SELECT_CONTENTS;
  } else if (gCtrlAUntaggedStart) {
    gCtrlAUntaggedStart = 0;
    kind = hb_SELECT_CONTENTS;
  } else if (gCtrlAContentsSelected) {
    kind = hb_SELECT_ELEMENT;
  } else {
    bool several =
        F_ApiGetId(doc, element, FP_FirstChildElement) != F_ApiGetId(doc, element, FP_LastChildElement);
    kind = several ? hb_SELECT_CONTENTS : hb_SELECT_ELEMENT;
  }
  gCtrlAContentsSelected = kind == hb_SELECT_CONTENTS;
  return hb_SelectElementRange(doc, element, kind);
}

/* Return whether an element range selects something (it is not an insertion point). */
bool selectsSomething(const F_ElementRangeT &range) {
  return range.beg.parentId != range.end.parentId || range.beg.childId != range.end.childId ||
         range.beg.offset != range.end.offset;
}

}  // namespace

/*
 * Apply a display action (ExpandCollapseActionT) to an element and everything
 * below it. Document 0 means the active document, or else the active book: in
 * book mode every open selected component is done from its main flow's root,
 * with a status dialog and Esc between documents. Element 0 means the
 * selection; the whole-tree actions start from its topmost ancestor. Nothing
 * happens without a document or a selected element.
 */
void ExpandCollapse(IntT action, F_ObjHandleT doc, F_ObjHandleT element) {
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  F_ObjHandleT book = 0;
  if (!doc) doc = firstDocument(&book);
  if (!doc) return;
  if (book) hb_StatusDialogOpen(HB_DLG_STATUS, STATUS_TITLE, 0, "");
  for (; doc; doc = book ? hb_NextSelectedComponentDoc(book, doc, 0) : 0) {
    F_ObjHandleT start;
    if (book) {
      showProcessing(doc);
      start = hb_GetRootElement(doc, "Main", 0);
    } else {
      start = element ? element : hb_GetSelectedElement(doc, 1, 1);
      if (action == BK_EXPAND_WHOLE_TREE || action == BK_COLLAPSE_WHOLE_TREE)
        start = hb_GetTopAncestor(doc, start);
    }
    if (start) {
      if (action == BK_EXPAND_TO_ELEMENT) {
        expandToElement(doc, start);
      } else {
        applyToSubtree(action, doc, start);
      }
      if (action == BK_SHOW_ALL_ATTRS || action == BK_SHOW_POPULATED_ATTRS || action == BK_HIDE_ATTRS) {
        // Flip the collapse state and back, so the Structure View draws the element again.
        IntT collapsed = F_ApiGetInt(doc, start, FP_ElementIsCollapsed);
        F_ApiSetInt(doc, start, FP_ElementIsCollapsed, collapsed ? 0 : 1);
        F_ApiSetInt(doc, start, FP_ElementIsCollapsed, collapsed);
      }
    }
    if (hb_UserCancelled("") || !book) break;
  }
  if (book) hb_StatusDialogClose();
}

/*
 * Show the selected element's branch down to `levels` levels: collapse it and
 * everything below it, then expand the element and each tagged element less
 * than `levels` levels below it. In book mode every open selected component is
 * done from its main flow's root. Nothing happens without a document.
 */
void ExposeSublevels(IntT levels) {
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  F_ObjHandleT book = 0;
  F_ObjHandleT doc = firstDocument(&book);
  if (!doc) return;
  if (book) hb_StatusDialogOpen(HB_DLG_STATUS, STATUS_TITLE, 0, "");
  for (; doc; doc = book ? hb_NextSelectedComponentDoc(book, doc, 0) : 0) {
    if (book) showProcessing(doc);
    F_ObjHandleT element = book ? hb_GetRootElement(doc, "Main", 0) : hb_GetSelectedElement(doc, 1, 1);
    if (element) {
      // The element itself, never the selection: in book mode that is the root.
      ExpandCollapse(book ? BK_COLLAPSE_WHOLE_TREE : BK_COLLAPSE_ELEMENTS, doc, element);
      setDisplay(doc, element, FP_ElementIsCollapsed, 0);
      hb_gWalkEnabled = 1;
      hb_gWalkStep = hb_WALK_DOWN;
      if (levels > 1) {
        for (F_ObjHandleT e = F_ApiGetId(doc, element, FP_FirstChildElement); e && e != element;
             e = hb_WalkNextTagged(doc, e)) {
          if (hb_gWalkStep == hb_WALK_UP || isUntagged(doc, e)) continue;
          if (hb_ElementDepth(doc, element, e) < levels) setDisplay(doc, e, FP_ElementIsCollapsed, 0);
        }
      }
    }
    if (hb_UserCancelled("") || !book) break;
  }
  if (book) hb_StatusDialogClose();
}

/*
 * Switch the element-boundary brackets of the active document on or off. From
 * FrameMaker 2017 on the host's own function does it and the argument is not
 * used; before, the document's display is set here, and refused while a book
 * is active.
 */
void ToggleElementBrackets(F_ObjHandleT document) {
#if HB_BUILD_HOST_VERSION >= 14
  (void)document;
  hb_RunFcode(FC_ToggleElementBrackets);
#else
  if (F_ApiGetId(0, 0, FP_ActiveBook)) {
    PluginAlert("Bracket toggling is not supported on a book-wide basis.");
    return;
  }
  if (!document) return;
  IntT shown = F_ApiGetInt(0, document, FP_ElementBoundaryDisplay);
  F_ApiSetInt(0, document, FP_ElementBoundaryDisplay, shown == 0 ? 1 : 0);
#endif
}

/*
 * Handle Ctrl+A before the host selects all: in structured text select the
 * contents of the element at the selection, and on the next press the whole
 * element (gCtrlAMode). Document 0 means the active document. Only when it
 * selected something does it cancel the host's own select-all (-10001);
 * otherwise, and without a document, with a book active or with the host's
 * mode, the host goes ahead.
 */
void CtrlASelect(F_ObjHandleT doc) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc || F_ApiGetId(0, 0, FP_ActiveBook)) return;
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  if (!sel.beg.parentId && !sel.beg.childId) return;
  bool unchanged = hb_ElementRangesEqual(&sel, &gCtrlALastRange) != 0;
  if (gCtrlAMode == CTRL_A_HOST || (gCtrlAMode == CTRL_A_SELECT_E && unchanged)) return;
  if (gCtrlAWarning && !gCtrlAWarned) {
    if (PluginConfirm(CTRL_A_WARNING)) OpenSettingsTextFile();
    gCtrlAWarned = 1;
  }
  F_ObjHandleT element = ctrlAElement(doc, sel);
  // Untagged text is no element to the user: from the first press Ctrl+A in it
  // works on the element that holds it.
  if (element && isUntagged(doc, element)) {
    F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
    if (parent) element = parent;
  }
  if (!element || !ctrlAToggle(doc, element, !unchanged)) return;
  F_ElementRangeT now = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  if (!selectsSomething(now)) return;
  gCtrlALastRange = now;
  F_ApiReturnValue(FR_CancelOperation);
}

/* Forget what Ctrl+A selected last and whether it warned (start-up). */
void CtrlAReset(void) {
  hb_ClearElementRange(&gCtrlALastRange);
  gCtrlAWarned = 0;
  gCtrlAContentsSelected = 0;
  gCtrlAUntaggedStart = 0;
}
