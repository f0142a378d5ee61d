/*
 * The modeless attribute editor: a window that stays open beside the document,
 * shows the attributes of the selected elements and writes a value moved
 * between its lists to all of them at once; and its options dialog.
 */
#ifndef BK_MODELESS_H
#define BK_MODELESS_H

#include <fdk/fdk.h>

/* The editor's resources (the same items, the bigger one with taller lists) and its options'. */
#define BK_MODELESS_RESOURCE "bk_CustomAttrEditor_2"
#define BK_MODELESS_BIGGER_RESOURCE "bk_CustomAttrEditor_2_Bigger"
#define BK_MODELESS_OPTIONS_RESOURCE "bk_CustomAttrEditor_2_Options"

/* A remembered position below this means none (the start-up value is -1000). */
#define BK_MODELESS_NO_PLACE (-998)
/* The last entry of the available values: choosing it asks for a new value. */
#define BK_MODELESS_ADD_ENTRY "(add...)"

/* The editor's items. */
typedef enum : IntT {
  ME_NAMES = 3,     /* list: the attribute names (its label, item 2, tells an open editor) */
  ME_AVAILABLE = 5, /* list: the values on offer, "(add...)" last */
  ME_ADD = 6,       /* button ">": move the chosen available value in */
  ME_REMOVE = 7,    /* button "<": take the chosen current value out */
  ME_CURRENT = 9,   /* list: the values the selected elements hold */
  ME_OPTIONS = 10,  /* button "Options..." */
  ME_SIZE = 11,     /* button "vv Bigger vv" / "^^ Smaller ^^" */
  ME_SET = 12,      /* button "Set": the current values to every selected element */
  ME_CLOSE = 13     /* button "Close" */
} bk_ModelessItemT;

/* The options dialog's items: check boxes MO_FIRST_OPTION to MO_LAST_OPTION hold
 * Setting17 to Setting25 in order. */
typedef enum : IntT {
  MO_FIRST_OPTION = 2,
  MO_LAST_OPTION = 10,
  MO_PREFERRED = 11, /* button "Preferred attributes...": the list editor */
  MO_OK = 12,
  MO_CANCEL = 13
} bk_ModelessOptionsItemT;

/* The editor's state while the plug-in is loaded. */
extern IntT gModelessSize;                   /* 1 normal, 2 bigger */
extern StringT gModelessAttrName;            /* the attribute last chosen in the list */
extern F_ObjHandleT gModelessDoc;            /* the document (or book) shown, 0 for none */
extern F_ObjHandleT gModelessElem;           /* the first selected element shown, 0 for none */
extern F_AttributesT gModelessAttrs;         /* the attributes of all selected elements, merged */
extern F_AttributesT gModelessSessionValues; /* per attribute, the values the user added */

/* ---- Opening, refreshing and closing */
void AttrEditorOpen(IntT x, IntT y);
void AttrEditorRefresh(void);
void AttrEditorRefreshValues(void);
void AttrEditorClose(void);
void AttrEditorResetState(void);
/* ---- Values */
void AttrEditorMoveValue(IntT item);
void AttrEditorRememberValue(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName, ConStringT value);
F_StringsT AttrEditorSessionValues(ConStringT attrName);
void AttrEditorSet(void);
void AttrRulesAddChoice(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT name, ConStringT value);
/* ---- Size and options */
void AttrEditorToggleSize(void);
void AttrEditorOpenOptions(void);
void AttrEditorSaveOptions(void);
void AttrEditorEditPreferred(void);

#endif /* BK_MODELESS_H */
