/*
 * Small document commands: Split Paragraphs Into Elements, the internal test
 * command, and attribute routines that no command calls.
 */
#ifndef BK_SMALLCMDS_H
#define BK_SMALLCMDS_H

#include <fdk/fdk.h>

void SplitParagraphsIntoElements(F_ObjHandleT doc, F_ObjHandleT element, IntT report);
void TestCommand(void);

F_ObjHandleT OpenWithPresetParams(ConStringT path);
IntT FindAttributeIndex(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
void GetAttributeFirstValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, StringT *out);
void SetAttributeSingleValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value);
void CopyTypeAttributeValue(F_ObjHandleT doc, F_ObjHandleT from, F_ObjHandleT to);

#endif /* BK_SMALLCMDS_H */
