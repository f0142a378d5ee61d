/*
 * Expand and collapse: how the Structure View shows elements (collapsed or
 * expanded, with none, some or all of their attributes) for one element, a
 * whole tree or the selected documents of a book; exposing one to three
 * sublevels; the element-boundary toggle; and Ctrl+A inside structured text.
 */
#ifndef BK_EXPAND_H
#define BK_EXPAND_H

#include <fdk/fdk.h>

/* What ExpandCollapse does to each element it reaches. */
typedef enum : IntT {
  BK_EXPAND_ELEMENTS = 3,      /* expand the element and everything below it */
  BK_EXPAND_WHOLE_TREE = 4,    /* expand the whole tree that holds the element */
  BK_COLLAPSE_ELEMENTS = 5,    /* collapse the element and everything below it */
  BK_COLLAPSE_WHOLE_TREE = 6,  /* collapse the whole tree that holds the element */
  BK_EXPAND_TO_ELEMENT = 7,    /* expand the path from the root down to the element */
  BK_SHOW_ALL_ATTRS = 8,       /* show every attribute */
  BK_SHOW_POPULATED_ATTRS = 9, /* show the attributes with a value and the required ones */
  BK_HIDE_ATTRS = 10           /* show no attribute */
} ExpandCollapseActionT;

/* The Ctrl+A state of the session; start-up clears it (CtrlAReset). */
extern IntT gCtrlAWarned;               /* the warning was shown this session */
extern F_ElementRangeT gCtrlALastRange; /* the selection Ctrl+A left last time */
extern IntT gCtrlAContentsSelected;     /* the last press selected an element's contents */
extern IntT gCtrlAUntaggedStart;        /* the last first press started in untagged text */

void ExpandCollapse(IntT action, F_ObjHandleT doc, F_ObjHandleT element);
void ExposeSublevels(IntT levels);
void ToggleElementBrackets(F_ObjHandleT document);
void CtrlASelect(F_ObjHandleT doc);
void CtrlAReset(void);

#endif /* BK_EXPAND_H */
