/*
 * The modal attribute editor: the plug-in's own dialog for the attribute values
 * of one element, opened in place of the host's Edit Attributes dialog, and the
 * checks of the values against the EDD made before they are written.
 */
#ifndef BK_ATTREDITOR_H
#define BK_ATTREDITOR_H

#include <fdk/fdk.h>

#include "bk_attrrules.h"

/* The dialog resources of the editor and of its delete-attribute question. */
#define BK_EDITOR_RESOURCE "bk_CustomAttrEditor"
#define BK_DELETE_ATTR_RESOURCE "bk_DialogDeleteAttrOptions"

/* The editor's items. */
typedef enum : IntT {
  ED_NAMES = 3,         /* list: the attribute names */
  ED_INVALID = 4,       /* label "INVALID ATTRIBUTE": the EDD does not declare the attribute */
  ED_DELETE_ATTR = 5,   /* button "Delete...": EditorDeleteAttribute */
  ED_ADD_LABEL = 6,     /* label "Value to add" */
  ED_ENTRY = 7,         /* text box: the value to add */
  ED_CHOICES = 8,       /* pop-up: "Placeholder", then the choices; it fills item 7 */
  ED_ADD = 9,           /* button "Add": EditorAddValue */
  ED_VALUES_LABEL = 10, /* label "Values" */
  ED_VALUES = 11,       /* list: the values; a double click edits one */
  ED_DELETE_VALUE = 12, /* button "Delete Value" */
  ED_DELETE_ALL = 13,   /* button "Delete All Vallues" */
  ED_OK = 14,           /* button "OK": EditorApply */
  ED_CANCEL = 15,       /* button "Cancel" */
  ED_DISABLE = 16       /* check box "Disable this editor", read after the dialog closes */
} bk_EditorItemT;

/* The delete-attribute dialog's items. */
typedef enum : IntT {
  DA_QUESTION = 2,     /* label: which attribute is deleted */
  DA_THIS_ELEMENT = 3, /* radio: from this element */
  DA_ALL_OF_TAG = 4,   /* radio: from every element of this definition */
  DA_ALL_INVALID = 5,  /* radio: wherever the attribute is invalid */
  DA_OK = 6,           /* button "OK" */
  DA_CANCEL = 7        /* button "Cancel" */
} bk_DeleteAttrItemT;

/* The editor's working copy of the element's editable attributes (plain
 * names); it exists while LaunchEditor runs. */
extern AttrParmsT gEditorParms;
/* The delete-attribute dialog while it is open. */
extern F_ObjHandleT gDeleteAttrDlg;

/* ---- Opening */
IntT LaunchEditor(F_ObjHandleT doc, F_ObjHandleT elem, IntT report);
IntT PopulateParms(F_ObjHandleT doc, F_ObjHandleT elem);
void InitializeEditor(void);
void RefreshEditor(IntT resetEntry);
/* ---- The buttons */
void EditorAddValue(void);
void EditorDeleteValue(void);
void EditorDeleteAllValues(void);
void EditorDeleteAttribute(void);
IntT EditorEditValue(void);
void EditorApply(void);
/* ---- The working record */
void AttrParmsRemoveAt(IntT index, AttrParmsT *parms);
/* ---- The checks against the EDD */
IntT EditorValidateAgainstEdd(F_ObjHandleT doc, F_ObjHandleT elem, const F_AttributesT *attrs, IntT pos,
                              const F_StringsT *newValues);

#endif /* BK_ATTREDITOR_H */
