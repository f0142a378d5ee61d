/*
 * Auto-population and building blocks: attribute values filled from the
 * attribute rules into an inserted, wrapped or edited element, and the <$name>
 * placeholders (clock, document and book paths, variables) those values may hold.
 */
#ifndef BK_AUTOPOP_H
#define BK_AUTOPOP_H

#include <fdk/fdk.h>

/* Whether the one-time message about a book block without an open book was
 * shown since the plug-in was loaded. */
extern IntT gBookBlockWarned;

/* ---- Auto-population */
void AutoPopulateAttributes(F_ObjHandleT doc, F_ObjHandleT elem, IntT overwrite);

/* ---- Building blocks */
IntT ExpandBuildingBlocks(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT text, StringT *result,
                          IntT showBookMessage);
StringT FindBuildingBlock(ConStringT text, ConStringT blockName, IntT caseSensitive);
StringT BuildingBlockArgument(ConStringT block);
void BuildingBlockChoices(F_StringsT *list);

#endif /* BK_AUTOPOP_H */
