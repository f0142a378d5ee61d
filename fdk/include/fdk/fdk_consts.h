/*
 * Numbers of the FDK API: object kinds, value types, error codes, notification
 * numbers, alert types and function codes; the property numbers are in
 * fdk_props.h. The numbers are the host's own; the names are this project's.
 * Code on either side of the API uses these names, never the bare numbers.
 */
#ifndef FDK_CONSTS_H
#define FDK_CONSTS_H

#include "fdk_props.h"
#include "fdk_types.h"

/* ---- Object kinds (top byte of a handle; also the object types of named objects) */
enum {
  FO_Session = 0,            /* the session: handle 0 */
  FO_Book = 2,               /* a book */
  FO_BookComponent = 3,      /* a component of a book: a file, a folder or a group */
  FO_Doc = 4,                /* a document */
  FO_BodyPage = 5,           /* a body page */
  FO_MasterPage = 6,         /* a master page */
  FO_RefPage = 7,            /* a reference page */
  FO_HiddenPage = 8,         /* the hidden page */
  FO_FirstGraphicKind = 9,   /* kinds 9 to 21 are graphic objects (rectangles, lines, text frames, ...) */
  FO_Rectangle = 13,         /* a drawn rectangle (box) */
  FO_Line = 17,              /* a drawn line */
  FO_TextLine = 18,          /* a text line: a graphic that holds one line of text of its own */
  FO_TextFrame = 19,         /* a text frame */
  FO_Inset = 20,             /* an imported graphic */
  FO_LastGraphicKind = 21,   /* the last kind of graphic object */
  FO_AFrame = 23,            /* an anchored frame */
  FO_Marker = 24,            /* a marker */
  FO_Footnote = 25,          /* a footnote: like a cell, it leads to its page through FP_InTextObj */
  FO_XRef = 26,              /* a cross-reference (the stand-in's kind: 28 is the variable's) */
  FO_XRefFmt = 27,           /* a cross-reference format */
  FO_Var = 28,               /* a variable */
  FO_VarFmt = 29,            /* a variable format */
  FO_Flow = 30,              /* a flow */
  FO_Pgf = 31,               /* a paragraph */
  FO_PgfFmt = 32,            /* a paragraph format */
  FO_CharFmt = 33,           /* a character format */
  FO_CondFmt = 34,           /* a condition tag */
  FO_Color = 35,             /* a colour */
  FO_Tbl = 36,               /* a table */
  FO_TblFmt = 37,            /* a table format */
  FO_Row = 38,               /* a table row */
  FO_Cell = 39,              /* a table cell */
  FO_RulingFmt = 40,         /* a ruling format */
  FO_ElementDef = 41,        /* an element definition */
  FO_Element = 42,           /* an element */
  FO_DialogResource = 43,    /* a dialog resource */
  FO_Menu = 55,              /* a menu */
  FO_Command = 56,           /* a command */
  FO_MenuItemSeparator = 57, /* a menu separator */
  FO_TiClient = 64,          /* a client text inset: text a client keeps up to date, anchored in text */
  FO_HeldObject = 65,        /* an object that leads to its page through FP_Holder */
  FO_MarkerType = 66         /* a marker type */
};

/* The kind of object a handle stands for (its top byte). */
static inline IntT FO_KindOf(F_ObjHandleT handle) { return (IntT)(handle >> 24); }

/* ---- Value types of a property (F_TypedValT.valType) */
enum {
  FT_Integer = 1,       /* IntT */
  FT_Metric = 2,        /* MetricT */
  FT_String = 3,        /* StringT */
  FT_Id = 4,            /* F_ObjHandleT */
  FT_Strings = 5,       /* F_StringsT */
  FT_Ints = 6,          /* F_IntsT */
  FT_Metrics = 7,       /* F_MetricsT */
  FT_UInts = 8,         /* F_UIntsT */
  FT_TextRange = 9,     /* F_TextRangeT */
  FT_ElementRange = 10, /* F_ElementRangeT */
  FT_TextLoc = 11       /* F_TextLocT */
};

/* ---- Kinds of text item (F_TextItemT.dataType); bit flags */
enum {
  FTI_String = 0x1,                /* a run of text in u.sdata */
  FTI_LineEnd = 0x4,               /* the end of a line; u.idata its kind (FTI_ForcedLineEnd or 0) */
  FTI_PgfBegin = 0x8,              /* the beginning of a paragraph; u.idata the paragraph */
  FTI_PgfEnd = 0x10,               /* the end of a paragraph; u.idata the paragraph */
  FTI_MarkerAnchor = 0x800,        /* a marker's anchor; u.idata the marker */
  FTI_FnAnchor = 0x1000,           /* a footnote's anchor; u.idata the footnote */
  FTI_TblAnchor = 0x2000,          /* a table's anchor; u.idata the table */
  FTI_VarBegin = 0x100000,         /* a variable begins; u.idata the variable */
  FTI_VarEnd = 0x200000,           /* a variable ends; u.idata the variable */
  FTI_ElemPrefixBegin = 0x8000000, /* an element's prefix begins; u.idata the element */
  FTI_ElemPrefixEnd = 0x10000000   /* an element's prefix ends; u.idata the element */
};

/* The kind of a line end (u.idata of an FTI_LineEnd item): 0 where the text wraps
 * or the paragraph ends, this where the text holds a forced line end. */
#define FTI_ForcedLineEnd 0x1

/* The text offset that stands for the end of a paragraph or text object. */
#define FV_OBJ_END_OFFSET 0x50000000

/* ---- Error codes (FA_errno). 0 is success; failing calls store a negative code
 * and succeeding calls leave FA_errno alone. */
enum {
  FE_Success = 0,
  FE_Transport = -1,       /* the host could not be reached */
  FE_BadDocId = -2,        /* not a valid document or book */
  FE_BadObjId = -3,        /* stale handle, or a handle of the wrong kind */
  FE_BadPropNum = -4,      /* the object has no such property */
  FE_BadPropType = -5,     /* the property holds another type of value */
  FE_ReadOnly = -6,        /* the property cannot be set */
  FE_OutOfRange = -7,      /* a value outside the property's range */
  FE_BadParameter = -8,    /* a parameter the call cannot use */
  FE_NotFound = -9,        /* no object of that name, no file at that path */
  FE_Canceled = -10,       /* the user cancelled */
  FE_BadName = -11,        /* a name that is empty or already taken */
  FE_NoMemory = -12,       /* allocation failed */
  FE_SystemError = -13,    /* the operating system refused */
  FE_BadFileType = -14,    /* a file the host cannot read as asked */
  FE_NotCommand = -15,     /* not a command, menu or separator */
  FE_NotMenu = -16,        /* a menu was expected */
  FE_ClientNotFound = -17, /* no client of that name is running */
  FE_DocModified = -18     /* the document has unsaved changes */
};

/* The answer of F_ApiCallClient when the client cannot be reached. */
#define FDK_CLIENT_CALL_FAILED (-1)

/* ---- Return values a callback hands back through F_ApiReturnValue */
#define FR_DialogStayUp (-10000)    /* keep a dialog open after an item event */
#define FR_CancelOperation (-10001) /* skip the operation a pre-notification announced */

/* ---- Alert types of F_ApiAlert; the answer is 0 for OK or Yes, -1 otherwise */
enum {
  FF_ALERT_CONTINUE_NOTE = 3, /* a notice with one button (OK) */
  FF_ALERT_YES_DEFAULT = 4,   /* Yes and No, Yes the default */
  FF_ALERT_NO_DEFAULT = 5     /* Yes and No, No the default */
};

/* ---- Codes passed to F_ApiInitialize */
enum {
  FA_Init_First = 1,     /* first start of the client */
  FA_Init_Subsequent = 2 /* a later start in the same session */
};

/* ---- Notifications (F_ApiNotification / F_ApiNotify) */
enum {
  FA_Note_PreOpenDoc = 1,
  FA_Note_PostOpenDoc = 2,
  FA_Note_PreSaveDoc = 5,
  FA_Note_PreQuitDoc = 11,
  FA_Note_ClientCall = 13,
  FA_Note_PreQuitSession = 26,
  FA_Note_PostQuitDoc = 40,
  FA_Note_PreFunction = 42,
  FA_Note_PostFunction = 43,
  FA_Note_PostMouseCommand = 45,
  FA_Note_PreInsertElement = 52,
  FA_Note_PostInsertElement = 53,
  FA_Note_PostChangeElement = 55,
  FA_Note_PreWrapElement = 56,
  FA_Note_PostWrapElement = 57,
  FA_Note_PostDragElement = 59,
  FA_Note_PreSetAttrValue = 62,
  FA_Note_PostSetAttrValue = 63,
  FA_Note_PostOpenXML = 96,
  FA_Note_PreSaveXML = 97,
  FA_Note_Dialog_Create = 127,
  FA_Note_Num = 128 /* notification numbers are below this */
};

/* ---- Host function codes (F_ApiFcodes) */
enum {
  FC_SelectAll = 807,              /* select everything in the active document (Ctrl+A) */
  FC_ScreenRefresh = 920,          /* draw the active document's window again */
  FC_RestoreWindow = 2320,         /* give a maximized window back its size from before */
  FC_MaximizeWindow = 2321,        /* maximize the active window over the screen */
  FC_EditAttributes = 3917,        /* open the host's attribute dialog for the selected element */
  FC_StructureView = 4049,         /* open the Structure View window */
  FC_ToggleElementBrackets = 4050, /* switch element brackets on or off in the active document */
  FC_ToggleElementTags = 4061      /* switch element tags on or off in the active document */
};

#endif /* FDK_CONSTS_H */
