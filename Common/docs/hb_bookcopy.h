/*
 * Whole-book operations: copying a book with its component documents into
 * another folder (component paths and cross-references retargeted), opening
 * every component of a book, saving a book with its components, saving and
 * closing every open component, and closing the open documents that carry a
 * given tag. Other plug-ins call these; no command of this one does.
 */
#ifndef HB_BOOKCOPY_H
#define HB_BOOKCOPY_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_ObjHandleT hb_CopyBook(F_ObjHandleT book, ConStringT targetFolder, StringT *failPath,
                         IntT dropNoneComponents, IntT retargetAll);
F_ObjHandleT hb_OpenBookComponents(F_ObjHandleT book, ConStringT path);
F_ObjHandleT hb_SaveBookAndComponents(F_ObjHandleT book, IntT withComponents);
IntT hb_SaveAndCloseBookDocs(F_ObjHandleT book, IntT includeBook, IntT save);
IntT hb_CloseTaggedDocs(IntT hiddenOnly, ConStringT tag, ConStringT rootTag);

#endif /* HB_BOOKCOPY_H */
