/*
 * Property numbers of the FDK API, one name each, grouped by the kind of object
 * that has them. A number that means the same on several kinds has one name (it
 * stands with the kind it is best known from); a number that means different
 * things on different kinds has a name for each meaning. Where the plug-in only
 * passes a value on and the host release decides what it does, the comment says so.
 */
#ifndef FDK_PROPS_H
#define FDK_PROPS_H

enum {
  /* ---- Any kind of object */
  FP_Name =
      20, /* name of a named object or format; path of a document, book or component; paragraph: its format */
  FP_Unique = 21,     /* graphic, paragraph, element: the object's unique number */
  FP_UserString = 22, /* paragraph, element: a string kept for the client (settable; saved with the file) */
  FP_Label = 30,      /* label of a menu item or dialog item; title of a window; session: main window title */

  /* ---- Session (object 0) */
  FP_ScreenWidth = 35,            /* width of the screen in pixels */
  FP_VersionMajor = 43,           /* the host's major version */
  FP_VersionMinor = 44,           /* the host's minor version */
  FP_ActiveDoc = 51,              /* the active document (0 none); settable to a document on screen */
  FP_ActiveBook = 52,             /* the active book (0 none); settable to a book on screen */
  FP_FirstOpenDoc = 53,           /* first open document (next: FP_NextOpenDoc) */
  FP_FirstOpenBook = 54,          /* first open book (next: FP_NextOpenBook) */
  FP_HostHomeDir = 87,            /* the host's installation folder */
  FP_SessionValue2 = 91,          /* an integer the host keeps; the plug-in only writes it */
  FP_SessionValue1 = 92,          /* an integer the host keeps; the plug-in only writes it */
  FP_SessionValue3 = 93,          /* an integer the host keeps; the plug-in only writes it */
  FP_FirstMenuItemInSession = 97, /* first menu item known to the host */
  FP_FirstCommandInSession = 98,  /* first command known to the host (next: FP_NextCommandInSession) */
  FP_Language = 577,              /* the host's language (1 English) */
  FP_CurrentView = 2422,          /* the name of the current document view ("WYSIWYG View") */

  /* ---- Documents and books */
  FP_IsInFront = 32,          /* 1 when it is the active document or book; setting 1 brings it to the front */
  FP_WindowX = 33,            /* window: left edge (FP_WindowX..FP_WindowHeight are consecutive) */
  FP_WindowY = 34,            /* window: top edge */
  FP_WindowWidth = 35,        /* window: width */
  FP_WindowHeight = 36,       /* window: height */
  FP_IsOnScreen = 110,        /* 1 when shown, 0 when hidden (off screen) */
  FP_NextOpenDoc = 111,       /* document: next open document */
  FP_FirstGraphicInDoc = 112, /* document: first graphic (next: FP_NextGraphicInDoc) */
  FP_FirstPgfInDoc =
      113, /* document: first paragraph of its chain of all paragraphs (next: FP_NextPgfInDoc) */
  FP_FirstVarFmtInDoc = 116,          /* document: first variable format (next: FP_NextVarFmtInDoc) */
  FP_FirstXRefInDoc = 117,            /* document: first cross-reference, in document order */
  FP_FirstXRefFmtInDoc = 118,         /* document: first cross-reference format */
  FP_FirstFlowInDoc = 121,            /* document: first flow (next: FP_NextFlowInDoc) */
  FP_FirstPgfFmtInDoc = 122,          /* document: first paragraph format */
  FP_FirstCharFmtInDoc = 123,         /* document: first character format */
  FP_FirstCondFmtInDoc = 124,         /* document: first condition tag */
  FP_FirstTblFmtInDoc = 125,          /* document: first table format */
  FP_FirstColorInDoc = 127,           /* document: first colour */
  FP_FirstSelectedGraphicInDoc = 128, /* document: first selected graphic */
  FP_SelectedTbl = 129,               /* document: the table whose cells are selected */
  FP_ReportViewFlag = 133,     /* document: a display flag the plug-in's reports set to 1; the host decides */
  FP_ShowAllConditions = 155,  /* document: 1 shows text of every condition */
  FP_ShowCondIndicators = 156, /* document: 1 marks conditional text on screen (default 1) */
  FP_CurrentPage = 236,        /* document: the current page (settable) */
  FP_ShowBorders = 382,        /* document: 1 shows frame borders */
  FP_ShowRulers = 383,         /* document: 1 shows the rulers */
  FP_Zoom = 387,               /* document window: its zoom (a metric, 0x10000 is 100 %) */
  FP_ShowTextSymbols = 388,    /* document: 1 shows text symbols */
  FP_FirstBodyPageInDoc = 415, /* document: first body page (next: FP_PageNext) */
  FP_FirstMasterPageInDoc = 417,    /* document: first master page */
  FP_FirstRefPageInDoc = 419,       /* document: first reference page */
  FP_MainFlowInDoc = 422,           /* document: the main flow */
  FP_FirstElementDefInDoc = 1483,   /* document, book: first element definition */
  FP_ElementBoundaryDisplay = 1484, /* document: element boundaries shown: 0 none, 1 brackets, 2 tags */
  FP_NewElemAttrEditing = 1491, /* document: 1 lets the host open its attribute dialog for a new element */
  FP_XmpMetadata = 2262,        /* document: the XMP metadata packet (a string) */
  FP_TextSelection = 109,       /* document: the text selection (a text range) */
  FP_ElementSelection = 1494,   /* document: the element selection (an element range) */

  /* ---- Books and their components */
  FP_NextOpenBook = 490,         /* book: next open book */
  FP_FirstComponentInBook = 491, /* book: first component at the top level */
  FP_NextComponentInBook = 527,  /* component: next component at the same level */
  FP_ComponentIsSelected = 529,  /* component: 1 when selected in the book window (settable) */
  FP_ComponentDocType = 531,     /* component: the kind of document it is (FV_ComponentDocOrdinary, ...) */
  FP_ComponentCopyMark =
      532, /* component: a string the host keeps; "<none>" marks a component a book copy leaves out */
  FP_ComponentFlag = 517, /* component: 1 lets a book update regenerate it (a generated file); default 1 */
  FP_ComponentElement = 1551,         /* component: the element that stands for it in the book's structure */
  FP_FirstChildComponent = 2324,      /* component: first component inside it (a folder or group) */
  FP_ParentComponent = 2325,          /* component: the folder or group that holds it (0 at the top level) */
  FP_ComponentKind = 2329,            /* component: 512 a file, 2 a folder, 64 a group */
  FP_NextComponentInBookOrder = 2333, /* component: next component in book order, across levels */

  /* ---- Formats (paragraph, character, condition, table, cross-reference, variable, colour) */
  FP_SystemVar = 1049,        /* variable format: 1 for a system variable */
  FP_Fmt = 1050,              /* variable format, cross-reference format: the definition */
  FP_NextVarFmtInDoc = 1051,  /* variable format: next one of the document */
  FP_NextXRefFmtInDoc = 1074, /* cross-reference format: next one of the document */
  FP_NextCondFmtInDoc = 1138, /* condition tag: next one of the document */
  FP_CondFmtIsShown = 1139,   /* condition tag: 1 when its text is shown */
  FP_TblTag = 1275,           /* table format: its name */
  FP_NextTblFmtInDoc = 1276,  /* table format: next one of the document */
  FP_NextColorInDoc = 1455,   /* colour: next one of the document */

  /* ---- Markers */
  FP_MarkerText = 1025,   /* marker: its text */
  FP_MarkerTypeId = 1027, /* marker: its marker type */

  /* ---- Properties of text (F_ApiGetTextPropVal, F_ApiSetTextPropVal); the host keeps them per character */
  FP_CharTag = 602,     /* the character format the text carries ("" none) */
  FP_TextFlag609 = 609, /* an integer flag the library sets over an element's text; the host only keeps it */
  FP_TextColor = 751,   /* the colour (an id of a colour object) */
  FP_InCond = 1150,     /* the condition tags the text carries (an integer list of handles) */

  /* ---- Cross-references */
  FP_XRefFile = 1070,      /* path of the file the cross-reference points into */
  FP_XRefFmt = 1073,       /* cross-reference: its format */
  FP_XRefSrcText = 1075,   /* cross-reference: the text that names its source */
  FP_NextXRefInDoc = 1072, /* next cross-reference in document order */

  /* ---- Pages */
  FP_PageNum = 687,       /* page: its index among the pages of its kind (from 0) */
  FP_MasterPage = 690,    /* body page: the name of its master page (settable) */
  FP_PageNext = 694,      /* page: next page of the same kind */
  FP_PageNumString = 696, /* page: its page number as text (body pages), its name otherwise */

  /* ---- Flows and text frames */
  FP_NextFlowInDoc = 1162,        /* flow: next flow of the document */
  FP_FirstTextFrameInFlow = 1169, /* flow: first text frame */
  FP_HighestLevelElement = 1509,  /* flow, book: the root element */
  FP_NextTextFrameInFlow = 981,   /* text frame: next text frame of its flow */
  FP_Flow = 982,                  /* text frame: its flow */
  FP_FirstPgf = 972,              /* text frame, cell, table title: first paragraph */
  FP_LastPgf = 973,               /* text frame: last paragraph */
  FP_FirstAFrame = 974,           /* text frame: first anchored frame anchored in it */

  /* ---- Graphics (rectangles, lines, imported graphics, anchored frames) and text frames */
  FP_BorderWidth = 740,              /* border width (a metric) */
  FP_Fill = 741,                     /* fill pattern */
  FP_Pen = 742,                      /* pen pattern (15: no pen) */
  FP_GraphicIsSelected = 771,        /* 1 when selected (settable) */
  FP_FrameParent = 774,              /* the frame that holds it (0 at the outermost level) */
  FP_NextGraphicInFrame = 776,       /* next graphic in the same frame */
  FP_Angle = 780,                    /* rotation in degrees (a metric) */
  FP_LocX = 781,                     /* position across, from the frame that holds it (a metric) */
  FP_LocY = 782,                     /* position down, from the frame that holds it (a metric) */
  FP_Width = 783,                    /* width (a metric) */
  FP_Height = 784,                   /* height (a metric) */
  FP_NextSelectedGraphicInDoc = 785, /* next selected graphic of the document */
  FP_NextGraphicInDoc = 786,         /* next graphic of the document */
  FP_InsetFile = 852,                /* imported graphic: path of its file */
  FP_AnchorLocation = 879,           /* anchored frame: where its anchor lies in the text (a text location) */
  FP_PageFramePage = 880,            /* outermost graphic, text frame: the page it lies on */
  FP_FirstGraphicInFrame = 882,      /* anchored frame: first graphic (or text frame) inside it */
  FP_NextAFrame = 885,               /* anchored frame: next one anchored in its text frame */
  FP_Points = 908,                   /* line: its points (F_ApiGetPoints) */
  FP_InTextFrame = 1001,             /* paragraph, anchored frame, cell: the text frame that holds it */
  FP_Element = 2170,                 /* graphic, table, row, cell: the element it belongs to */
  FP_Holder = 2200, /* object of kind FO_HeldObject: the object it climbs to on the way to its page */

  /* ---- Paragraphs */
  FP_PgfStart = 567,  /* paragraph, paragraph format: where it starts (0 anywhere); the host only keeps it */
  FP_ChangeBar = 611, /* 1 when the paragraph shows a change bar */
  FP_NextPgfInDoc = 716,  /* next paragraph of the document's chain of all paragraphs */
  FP_NextPgfInFlow = 717, /* next paragraph of its flow (or cell) */
  FP_PrevPgfInFlow = 718, /* previous paragraph of its flow (or cell) */
  FP_PgfNumString = 719,  /* the paragraph's number as text */
  FP_PgfMarked = 722,     /* a flag the plug-in sets to mark a paragraph it visited */
  FP_InTextObj = 1000,    /* paragraph, cell: the text object that holds it (text frame, cell, table) */

  /* ---- Objects a client flags */
  FP_FirstFlaggableInDoc = 141, /* document: first object a client can flag (next: FP_NextFlaggable) */
  FP_NextFlaggable = 2050,      /* next object of the document's chain of flaggable objects */
  FP_ClientFlag =
      2056, /* a flag a client sets on an object; the host only keeps it (a client text inset: 1 locked) */

  /* ---- Client text insets (FO_TiClient) */
  FP_TiClientName = 2077,   /* the client that updates the inset */
  FP_TiClientType = 2078,   /* the kind of source the client reads, as the client names it */
  FP_TiClientSource = 2079, /* what the client reads the inset's text from */

  /* ---- Tables, rows and cells */
  FP_CellRow = 1198,            /* cell: its row */
  FP_NextCellInRow = 1202,      /* cell: next cell of its row */
  FP_CellColNum = 1205,         /* cell: its column (from 0) */
  FP_NextRowInTbl = 1245,       /* row: next row of its table */
  FP_RowTbl = 1246,             /* row: its table */
  FP_FirstCellInRow = 1247,     /* row: first cell */
  FP_RowType = 1253,            /* row: 0 heading, 1 body, 2 footing */
  FP_RowIsShown = 1254,         /* row: 1 when shown (0: hidden with its condition tags) */
  FP_TblTitlePosition = 1289,   /* table: where its title stands (0 none: setting 0 removes the title) */
  FP_FirstRowInTbl = 1338,      /* table: first row */
  FP_LastRowInTbl = 1339,       /* table: last row */
  FP_TopRowSelection = 1341,    /* table: top row of the cell selection */
  FP_BottomRowSelection = 1342, /* table: bottom row of the cell selection */
  FP_LeftColNum = 1343,         /* table: left column of the cell selection */
  FP_RightColNum = 1344,        /* table: right column of the cell selection */

  /* ---- Tables: the document's chain, title, parts, column widths, rulings */
  FP_FirstTblInDoc = 120,             /* document: first table, in document order (next: FP_NextTblInDoc) */
  FP_NextTblInDoc = 1337,             /* table: next table of the document */
  FP_TblColWidths = 1345,             /* table: the widths of its columns (metrics, F_ApiGetMetrics) */
  FP_TblHeadingElement = 2173,        /* table: its heading element (0 none) */
  FP_TblBodyElement = 2174,           /* table: its body element (0 none) */
  FP_CellOverrideBottomRuling = 1193, /* cell: 1 when its own bottom ruling replaces the table's */
  FP_CellBottomRuling = 1211,         /* cell: its bottom ruling format (0 none) */
  FP_RulingPenWidth = 1432,           /* ruling format: the width of its lines (a metric) */
  FP_RulingColor = 1434,              /* ruling format: its colour (0 none) */
  FP_RulingLines = 1435,              /* ruling format: the number of its lines (0 to 2) */

  /* ---- Element definitions and elements */
  FP_NextElementDefInDoc = 1572, /* element definition: next one of the document or book */
  FP_ElementDefType = 1579,      /* element definition: element type (as FP_ElementType) */
  FP_TextRange = 1071,           /* element: its text range */
  FP_ElementDef = 1621,          /* element: its definition (setting it retags the element) */
  FP_ParentElement = 1622,       /* element: its parent */
  FP_FirstChildElement = 1623,   /* element: first child */
  FP_LastChildElement = 1624,    /* element: last child */
  FP_PrevSiblingElement = 1625,  /* element: previous sibling */
  FP_NextSiblingElement = 1626,  /* element: next sibling */
  FP_ElementIsCollapsed = 1627,  /* element: 1 when collapsed in the Structure View */
  FP_BookComponent = 1628,       /* book element: the component it stands for */
  FP_Object = 1630,              /* element: the object it formats (table, row, cell, anchored frame) */
  FP_ListedObjects = 1631,       /* element: the objects listed with it (an integer list) */
  FP_AttrDisplay = 1635,         /* element: attributes shown: 1 none, 2 populated and required, 3 all */
  FP_ElementType = 1636,         /* element: its type (8 table, 9 table title, 13 row, 14 cell, ...) */
  FP_ListedFlag = 2151,          /* object listed with an element (FP_ListedObjects): its flag */
  FP_TagSuffix = 2157,           /* element: a text shown after the tag on request */

  /* ---- Dialog resources and their items */
  FP_DlgText = 1701,        /* item: its text */
  FP_DlgState = 1702,       /* item: the state or selected index (-1 none) */
  FP_DlgLabels = 1703,      /* item: its labels */
  FP_DlgDoubleClick = 1706, /* dialog: 1 during the event of a double click */
  FP_DlgItemCount = 1707,   /* dialog: the number of items */
  FP_DlgSensitive = 1708,   /* item: 1 when it can be used */
  FP_DlgVisible = 1713,     /* item: 1 when it is shown */
  FP_DlgHostFlag = 2344,    /* dialog: a flag the host keeps (1); the status dialog sets it to 0 */
  FP_DlgShown = 2346,       /* dialog: 1 while it is shown */

  /* ---- Menu items (menus, commands, separators) */
  FP_PrevMenuItemInMenu = 1924,    /* the item it follows in a menu (0 = first); docId names the menu */
  FP_NextMenuItemInSession = 1925, /* next menu item known to the host */
  FP_Fcode = 1928, /* command: the host function it runs (-1 none, as for a client's command) */
  FP_NextCommandInSession = 1942, /* command: next command known to the host */
  FP_EnabledWhen = 1935           /* the host's enabling condition */
};

/* ---- Values of properties */

/* Element types (FP_ElementType, FP_ElementDefType). */
enum {
  FV_ElemContainer = 1,     /* a container */
  FV_ElemVariable = 2,      /* a variable: its object is the variable */
  FV_ElemXRef = 3,          /* a cross-reference: its object is the cross-reference */
  FV_ElemMarker = 4,        /* a marker */
  FV_ElemType5 = 5,         /* a footnote: it stands in a text frame (its frame: FP_InTextFrame) */
  FV_ElemGraphic = 6,       /* a graphic: its object is an anchored frame */
  FV_ElemType7 = 7,         /* an object that stands in a frame (its frame: FP_FrameParent) */
  FV_ElemTable = 8,         /* a table */
  FV_ElemTableTitle = 9,    /* a table title */
  FV_ElemTableHeading = 10, /* a table heading */
  FV_ElemTableBody = 11,    /* a table body */
  FV_ElemTableFooting = 12, /* a table footing */
  FV_ElemTableRow = 13,     /* a table row */
  FV_ElemTableCell = 14     /* a table cell */
};

/* Row types (FP_RowType). */
enum {
  FV_RowHeading = 0, /* a heading row */
  FV_RowBody = 1,    /* a body row */
  FV_RowFooting = 2  /* a footing row */
};

/* Where a paragraph starts (FP_PgfStart). */
enum {
  FV_PgfStartAnywhere = 0 /* wherever the text before it ends */
};

/* Table title positions (FP_TblTitlePosition). */
enum {
  FV_TblNoTitle = 0,    /* no title; setting it removes the title */
  FV_TblTitleAbove = 1, /* the title stands above the table */
  FV_TblTitleBelow = 2  /* the title stands below the table */
};

/* Where F_ApiAddRows puts new rows, from the row it is given. */
enum {
  FV_Heading = 1238, /* at the end of the table's heading */
  FV_Footing = 1239, /* at the end of the table's footing */
  FV_Above = 1240,   /* just above the row */
  FV_Below = 1241    /* just below the row */
};

/* Book component kinds (FP_ComponentKind). */
enum {
  FV_ComponentFolder = 2, /* a folder */
  FV_ComponentGroup = 64, /* a group */
  FV_ComponentFile = 512  /* a document or book file */
};

/* Document kinds of a book component (FP_ComponentDocType); the generated
 * kinds (contents, index, ...) have other values. */
enum {
  FV_ComponentDocOrdinary = 16 /* an ordinary document, never regenerated */
};

/* Attribute types of attribute definitions (F_AttributeDefT.attrType). */
enum {
  FV_AttrString = 0,
  FV_AttrStrings = 1,
  FV_AttrChoice = 2,
  FV_AttrInteger = 3,
  FV_AttrIntegers = 4,
  FV_AttrReal = 5,
  FV_AttrReals = 6,
  FV_AttrUniqueId = 7,
  FV_AttrIdReference = 8,
  FV_AttrIdReferences = 9
};

/* Which attributes an element shows (FP_AttrDisplay). */
enum {
  FV_AttrDisplayNone = 1,              /* none */
  FV_AttrDisplayPopulatedRequired = 2, /* the populated and the required ones */
  FV_AttrDisplayAll = 3                /* all */
};

/* Graphic pens (FP_Pen). */
enum {
  FV_PenNone = 15 /* no pen: the border is not drawn */
};

/* Enabling conditions of commands (FP_EnabledWhen). */
enum {
  FV_EnabledWhenDocument = 26,  /* a document is active */
  FV_EnabledWhenStructured = 30 /* a structured document is active */
};

#endif /* FDK_PROPS_H */
