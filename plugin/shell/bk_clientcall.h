/*
 * The client-call protocol: other FrameMaker clients drive the plug-in with
 * string messages (notification 13), split at gCallDelimiter, and get an
 * integer answer. The messages reach the modal and modeless attribute editors,
 * the table fixes and Process Book's parameters and run.
 */
#ifndef BK_CLIENTCALL_H
#define BK_CLIENTCALL_H

#include <fdk/fdk.h>

/* The answers of HandleClientCall besides 0 (false, the delimiter changed, or a
 * ProcessBook run that could not save every file or refused the book) and 1
 * (true, or done). Peers test these numbers: they never change. */
typedef enum {
  CALL_ERR_UNKNOWN_COMMAND = 101, /* token 0 names no command */
  CALL_ERR_TOKEN_COUNT = 103,     /* too many or too few tokens, or no delimiter given */
  CALL_ERR_NO_DOCUMENT = 104,     /* no such open document (or book, for ProcessBook) */
  CALL_ERR_NO_ELEMENT = 105,      /* no element of that document to edit */
  CALL_ERR_UNKNOWN_PARM = 109,    /* SetParm names no parameter */
  CALL_ERR_BAD_VALUE = 110,       /* SetParm's value is refused */
  CALL_ERR_FILES_CLOSED = 113,    /* ProcessBook with closed components and opening them off */
  CALL_ERR_FILE_NOT_FOUND = 115   /* the conversion table is not there (its path is stored all the same) */
} ClientCallResultT;

/* The text between a message's tokens: "---" at every start, changed by the
 * ChangeCallDelimiter and SetCallDelimiter messages until FrameMaker ends. */
extern StringT gCallDelimiter;

IntT HandleClientCall(ConStringT message);
IntT ClientCallLaunchEditor(const F_StringsT *tokens);
IntT ClientCallProcessBook(const F_StringsT *tokens);
IntT ClientCallSetParm(const F_StringsT *tokens);

#endif /* BK_CLIENTCALL_H */
