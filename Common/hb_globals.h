/*
 * Shared state of the common library: the last-error code, the abort flag, the
 * shared message buffer, the dialog-confirmed flag, debug mode, and the sentinel
 * that stands for a missing text. Every routine of the library may read or set
 * these; they live for the whole session.
 */
#ifndef HB_GLOBALS_H
#define HB_GLOBALS_H

#include <fdk/fdk.h>

/* The library's last-error codes (hb_gError). */
typedef enum {
  hb_ERR_NONE = 0,                /* reset at the start of an operation */
  hb_ERR_XPATH_ENDED = 105,       /* the navigator was asked to resume a finished sequence */
  hb_ERR_NO_DOC = 200,            /* no document (some element routines: no element) */
  hb_ERR_NO_ELEMENT = 201,        /* no element */
  hb_ERR_CANCELLED = 210,         /* the user confirmed a cancel */
  hb_ERR_NO_ATTRIBUTE = 212,      /* no attribute of that name */
  hb_ERR_NO_ATTRIBUTES = 213,     /* the element has no attributes */
  hb_ERR_COPY_OPEN = 216,         /* a book copy could not open a component */
  hb_ERR_COPY_BOOK = 217,         /* a book copy could not save or reopen the book */
  hb_ERR_COPY_SAVE = 218,         /* a book copy could not save a component */
  hb_ERR_INDEX_PAST_END = 220,    /* attribute index past the end; component closed in a copy */
  hb_ERR_CELL_DELETE = 221,       /* a table cell cannot be deleted */
  hb_ERR_INT_MISSING = 222,       /* the attribute of an integer read is missing */
  hb_ERR_INDEX_NEGATIVE = 223,    /* attribute index negative */
  hb_ERR_FOLDER_UNLISTABLE = 224, /* a folder exists but cannot be listed */
  hb_ERR_WRITE_FAILED = 225       /* an attribute change could not be made or the host did not store it */
} hb_ErrorCodeT;

/* The last step of a tree walk (element walker, book component cursor). */
typedef enum {
  hb_WALK_DOWN = 1, /* to the first child */
  hb_WALK_NEXT = 2, /* on to the next sibling */
  hb_WALK_UP = 3    /* up to the parent */
} hb_WalkStepT;

/* The text that stands for a missing value; hb_StrIsEmpty counts it as empty. */
#define HB_ERROR_SENTINEL "ThisIsAnERROR_ThisIsAnERROR ThisIsAnERROR_ThisIsAnERROR!"

/* Size of the shared message buffer. */
#define HB_MSG_BUF_SIZE 4096

extern IntT hb_gError;
extern IntT hb_gAbort;
extern char hb_gMsgBuf[HB_MSG_BUF_SIZE];
extern IntT hb_gDialogConfirmed;
extern IntT hb_gDebugMode;
/* The list a list-valued setting is read into and written from, and the list
 * editor's result. */
extern F_StringsT hb_gResultList;

#endif /* HB_GLOBALS_H */
