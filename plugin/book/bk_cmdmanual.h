/*
 * Command-manual tools: a book of topic chapters rebuilt from their XML files,
 * the page start of each chapter's first command, parameter-table rows made
 * from tab-separated text, and runs of list items wrapped into list elements.
 */
#ifndef BK_CMDMANUAL_H
#define BK_CMDMANUAL_H

#include <fdk/fdk.h>

#include <string>

/* The sibling client that evaluates element paths for two of the tools. */
#define BK_PATHLOOM_CLIENT "Pathloom"
/* The client named on the text insets InsertClientInset makes. */
#define BK_INSET_CLIENT "HB_BrambleKit"

void RefreshBookFromXml(F_ObjHandleT book, IntT interactive, std::string *notRefreshed = nullptr);
void FixFirstCommandPages(IntT interactive);
void ProcessCommandManual(F_ObjHandleT book);
void ExtractParmAndDesc(IntT withValidValues);
void ListizeElements(void);
void EditHeadingTopics(void);
void InsertClientInset(void);

#endif /* BK_CMDMANUAL_H */
