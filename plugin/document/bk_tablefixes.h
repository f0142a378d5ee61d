/*
 * Table fixes: table titles moved back below their tables where the format says
 * so, the bottom ruling of the last row of tables of certain formats, and the
 * first body row of a table made a heading row.
 */
#ifndef BK_TABLEFIXES_H
#define BK_TABLEFIXES_H

#include <fdk/fdk.h>

/* The ruling format the bottom-ruling fix makes and gives the last rows. */
#define BK_BOTTOM_RULING "KestrelBottomRow"

IntT FixTableTitlePositions(F_ObjHandleT doc);
void FixTableTitles(IntT report);
void FixTableBottomRulings(F_ObjHandleT target, F_ObjHandleT context, IntT report);
void MakeHeadingRow(void);

#endif /* BK_TABLEFIXES_H */
