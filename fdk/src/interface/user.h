// The work of the host's own functions that a user runs from the keyboard or a
// menu and that a plug-in may run too (F_ApiFcodes): user.cpp.
#pragma once

#include "docs.h"

namespace fdk::model {

// Select everything in the document: the root element's content in a structured
// flow (the root itself stays), else the main flow's text from its first
// paragraph to its last.
void selectAll(Document &doc);

// Return the selected element: the element the selection covers whole, else the
// element the selection begins in (0 when there is none).
F_ObjHandleT selectedElementOf(Document &doc);

// Open FrameMaker's own attribute dialog for an element, as after an insert or
// for Edit Attributes. It is recorded and closes without a change; an element
// that is no element of `doc` (or untagged text) opens nothing.
void showAttributeDialog(Document &doc, F_ObjHandleT element);

}  // namespace fdk::model
