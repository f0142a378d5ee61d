/*
 * Process Book's dialog: the book chosen by command 13, the dialog's condition
 * lists and sensitivity, and OK taking the dialog into gProcessBookParms
 * (bk_settings.h) before the run starts.
 */
#ifndef BK_PROCESSBOOK_H
#define BK_PROCESSBOOK_H

#include <fdk/fdk.h>

#include "bk_processrun.h"

#define BK_PROCESS_BOOK_RESOURCE "bk_Dialog_ProcessBook"

/* The book command 13 chose; the condition lists and OK's checks use it. */
extern F_ObjHandleT gProcessBookBook;

void ProcessBookOpen(void);
void ProcessBookRefresh(void);
IntT ProcessBookFillConditions(F_ObjHandleT book);
void ProcessBookOK(void);
void ProcessBookMoveCondition(F_ObjHandleT dialog, IntT item, IntT doubleClick);

#endif /* BK_PROCESSBOOK_H */
