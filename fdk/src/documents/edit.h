// Editing the element tree of a structured document: the pieces F_ApiClear and
// F_ApiDelete share with the editing calls (edit.cpp).
#pragma once

#include <vector>

#include "docs.h"

namespace fdk::model {

// Delete the selection of a structured document (whole elements, or text and
// elements within one parent), copying it first to `copyTo` when given. Rows
// and cells are emptied unless `flags` has FF_CUT_TABLE_PARTS. Returns 0, an FE_
// code, or 1 when the selection lies in no structure (the caller's to handle).
int deleteStructuredSelection(Document &doc, int flags, std::vector<ClipNode> *copyTo);

// Before an element is deleted: when it is the whole selection, the selection
// becomes the insertion point where it stood.
void selectWhereElementStood(Element &e);

}  // namespace fdk::model
