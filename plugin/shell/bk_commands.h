/*
 * The plug-in's commands: their numbers, their definitions at start-up (tag,
 * label, shortcut), the menus they are placed in, and the dispatch of a chosen
 * command to its operation. One table in bk_commands.cpp holds all of it.
 */
#ifndef BK_COMMANDS_H
#define BK_COMMANDS_H

#include <fdk/fdk.h>

/* The number of every command of the plug-in: what FrameMaker passes to
 * F_ApiCommand. The numbers are fixed; the table in bk_commands.cpp gives each
 * its tag, label and operation. */
typedef enum : IntT {
  BK_CMD_TEST = 1,                           /* internal test command */
  BK_CMD_RECONFIGURE_WINDOW = 2,             /* hosts older than release 9 only */
  BK_CMD_RECONFIGURE_ALL_WINDOWS = 3,        /* hosts older than release 9 only */
  BK_CMD_CAPTURE_WINDOW_SETTINGS = 4,        /* hosts older than release 9 only */
  BK_CMD_GENERAL_SETTINGS = 5,               /* General Settings dialog */
  BK_CMD_EXPAND_ELEMENTS = 6,                /* Structure View: expand the selection */
  BK_CMD_COLLAPSE_ELEMENTS = 7,              /* Structure View: collapse the selection */
  BK_CMD_TOGGLE_ELEMENT_BRACKETS = 8,        /* show or hide element boundaries */
  BK_CMD_REFRESH_EDD = 9,                    /* re-import the document's element definitions */
  BK_CMD_ATTRIBUTE_SETTINGS = 11,            /* Attribute Settings dialog */
  BK_CMD_BOOK_TO_FRONT = 12,                 /* hosts older than release 9 only */
  BK_CMD_PROCESS_BOOK = 13,                  /* Process Book dialog */
  BK_CMD_ABOUT = 14,                         /* About box */
  BK_CMD_TEST_2 = 15,                        /* internal test command; does nothing */
  BK_CMD_WINDOW_CONFIG_README = 16,          /* the window-configuration conflict note */
  BK_CMD_DELETE_MASTER_PAGES_BY_NAME = 17,   /* clean-up */
  BK_CMD_DELETE_UNUSED_MASTER_PAGES = 18,    /* clean-up */
  BK_CMD_DELETE_ALL_PARAGRAPH_FORMATS = 19,  /* clean-up */
  BK_CMD_DELETE_ALL_CHARACTER_FORMATS = 20,  /* clean-up */
  BK_CMD_CLOSE_ALL_FILES = 21,               /* close everything without saving */
  BK_CMD_FIX_TABLE_TITLES = 22,              /* table fix */
  BK_CMD_EXPAND_WHOLE_TREE = 23,             /* Structure View */
  BK_CMD_COLLAPSE_WHOLE_TREE = 24,           /* Structure View */
  BK_CMD_EXPOSE_ONE_SUBLEVEL = 25,           /* Structure View */
  BK_CMD_EXPOSE_TWO_SUBLEVELS = 26,          /* Structure View */
  BK_CMD_EXPOSE_THREE_SUBLEVELS = 27,        /* Structure View */
  BK_CMD_EXPAND_TO_ELEMENT = 28,             /* Structure View */
  BK_CMD_EXPAND_ATTRIBUTES = 29,             /* Structure View attribute displays */
  BK_CMD_SHOW_POPULATED_ATTRIBUTES = 30,     /* Structure View attribute displays */
  BK_CMD_COLLAPSE_ATTRIBUTES = 31,           /* Structure View attribute displays */
  BK_CMD_AUTOINSERT_SETTINGS = 32,           /* Autoinsertion Settings dialog */
  BK_CMD_SAVE_AS_XML = 33,                   /* save the book or document as XML */
  BK_CMD_SAVE_AS_FM = 34,                    /* save an XML document as a FrameMaker document */
  BK_CMD_CALL_CLIENT = 35,                   /* test call of another client */
  BK_CMD_REPORT_IDS = 36,                    /* show the selection's ids */
  BK_CMD_LOWER_CASE_GRAPHIC_PATHS = 38,      /* clean-up of file paths */
  BK_CMD_LOWER_CASE_XREF_PATHS = 41,         /* clean-up of file paths */
  BK_CMD_CLEAN_OUT_VARIABLES = 42,           /* clean-up; an operation up to release 2015 only */
  BK_CMD_REFRESH_BOOK_FROM_XML = 43,         /* command-manual tool */
  BK_CMD_COPY_ATTRIBUTES = 44,               /* copy and paste markup */
  BK_CMD_COPY_MARKUP = 45,                   /* copy and paste markup */
  BK_CMD_PASTE_MARKUP = 46,                  /* copy and paste markup */
  BK_CMD_FIND_REPLACER = 47,                 /* find/paste scripts */
  BK_CMD_TIF_TO_PNG = 48,                    /* clean-up of file paths */
  BK_CMD_MAKE_HEADING_ROW = 49,              /* table fix */
  BK_CMD_MODELESS_ATTRIBUTE_EDITOR = 50,     /* modeless attribute editor */
  BK_CMD_OPEN_GRAPHIC_IN_PHOTOSHOP = 51,     /* dispatched only: no command is defined */
  BK_CMD_OPEN_GRAPHIC_IN_PAINT = 52,         /* dispatched only: no command is defined */
  BK_CMD_OPEN_GRAPHIC_IN_VISIO = 53,         /* dispatched only: no command is defined */
  BK_CMD_COPY_GRAPHIC_VARIANTS = 54,         /* dispatched only: no command is defined */
  BK_CMD_FIX_FIRST_COMMAND_PAGES = 55,       /* command-manual tool */
  BK_CMD_PROCESS_COMMAND_MANUAL = 56,        /* command-manual tool */
  BK_CMD_FIX_TABLE_BOTTOM_RULINGS = 57,      /* table fix */
  BK_CMD_SPLIT_PARAGRAPHS = 58,              /* split paragraphs into elements */
  BK_CMD_OPEN_SETTINGS_FILE = 59,            /* edit the additional-settings file */
  BK_CMD_REREAD_SETTINGS_FILE = 60,          /* read the additional-settings file again */
  BK_CMD_VERSION_WARNING = 61,               /* only when the host is not the built-for release */
  BK_CMD_SHOW_POPULATED_ATTRIBUTES_ALL = 62, /* only when the settings give it a shortcut */
  BK_CMD_EXTRACT_PARM_AND_DESC = 313,        /* command-manual tool */
  BK_CMD_EXTRACT_PARM_DESC_AND_VALUES = 323, /* command-manual tool */
  BK_CMD_LISTIZE = 333                       /* command-manual tool */
} bk_CommandT;

/* Define every command in its fixed order. Shortcuts marked in the table come
 * from the additional-settings lines ("CMD_SHORTCUT_" + key); NULL or an empty
 * list gives those commands no shortcut. */
void DefineCommands(const F_StringsT *settingsLines);
/* Return the command defined for a number at the last start-up, or 0. */
F_ObjHandleT CommandId(bk_CommandT command);
/* Build the plug-in's menus and place the commands in FrameMaker's menu bars and
 * context menus. */
void BuildMenus(void);

/* Operations that live in the dispatcher. */
void CloseAllFiles(void);
void ReportIds(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT graphic);

#endif /* BK_COMMANDS_H */
