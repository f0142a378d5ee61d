/*
 * Process Book's run over a whole book with the options of gProcessBookParms:
 * scripts, a pass over every document, the book update, restructuring of
 * generated files, saving and clean-up.
 */
#ifndef BK_PROCESSRUN_H
#define BK_PROCESSRUN_H

#include <fdk/fdk.h>

#include <string>

/* The client that restructures generated files after a book update. */
#define BK_STRUCTURE_GENERATOR "Structure Generator"

IntT ProcessBookListsItself(F_ObjHandleT book, IntT tell);
IntT RunProcessBook(F_ObjHandleT book, IntT interactive, std::string *unsaved = nullptr);

#endif /* BK_PROCESSRUN_H */
