/*
 * The book component cursor: a depth-first walk over a book's components, one
 * component per call. The cursors live in three parallel lists for the whole
 * session (book, the component it stands on, the last step), one entry per
 * book; a walk that runs off the end of its book removes its entry.
 */
#include "hb_docs.h"
#include "hb_lists.h"

/* Steps one call may take before it gives up on a malformed tree. */
#define MAX_STEPS 10000

static F_UIntsT hb_gBookCursorBooks;
static F_UIntsT hb_gBookCursorComponents;
static F_UIntsT hb_gBookCursorSteps;
static IntT hb_gBookCursorsMade = 0;

/* Return 1 when the component has the type (any type for a negative one). */
static IntT hasType(F_ObjHandleT book, F_ObjHandleT component, IntT type) {
  return type < 0 || F_ApiGetInt(book, component, FP_ComponentKind) == type;
}

/* Take the cursor at `index` out of all three lists. */
static void dropCursor(IntT index) {
  hb_UIntsRemove(&hb_gBookCursorBooks, 0, index);
  hb_UIntsRemove(&hb_gBookCursorComponents, 0, index);
  hb_UIntsRemove(&hb_gBookCursorSteps, 0, index);
}

/*
 * Create the cursor lists on first use; with reset 1 drop every cursor, and end
 * every walk over a book's documents (hb_EndBookWalks). Every other routine
 * here calls it with 0 first.
 */
void hb_BookCursorInit(IntT reset) {
  if (reset == 1) hb_EndBookWalks();
  if (hb_gBookCursorsMade && reset != 1) return;
  if (hb_gBookCursorsMade) {
    hb_UIntsFree(&hb_gBookCursorBooks);
    hb_UIntsFree(&hb_gBookCursorComponents);
    hb_UIntsFree(&hb_gBookCursorSteps);
  }
  hb_UIntsInit(&hb_gBookCursorBooks, 0, 0);
  hb_UIntsInit(&hb_gBookCursorComponents, 0, 0);
  hb_UIntsInit(&hb_gBookCursorSteps, 0, 0);
  hb_gBookCursorsMade = 1;
}

/*
 * (Re)start the book's cursor at its first component and return the first
 * component in depth-first order that has the type; 0 when there is none or
 * the book is 0.
 */
F_ObjHandleT hb_BookFirstComponent(F_ObjHandleT book, IntT type) {
  hb_BookCursorInit(0);
  if (!book) return 0;
  F_ObjHandleT first = F_ApiGetId(book, book, FP_FirstComponentInBook);
  IntT index = hb_UIntsIndexOf(&hb_gBookCursorBooks, book);
  if (index >= 0) {
    hb_gBookCursorComponents.val[index] = first;
    hb_gBookCursorSteps.val[index] = hb_WALK_DOWN;
  } else {
    hb_UIntsPush(&hb_gBookCursorBooks, book);
    hb_UIntsPush(&hb_gBookCursorComponents, first);
    hb_UIntsPush(&hb_gBookCursorSteps, hb_WALK_DOWN);
  }
  if (first && hasType(book, first, type)) return first;
  return hb_BookNextComponent(book, type);
}

/*
 * Move the book's cursor on to the next component in depth-first order that
 * has the type and return it. Returns 0 when the book has no cursor, when the
 * walk ends (the cursor is then removed), or when MAX_STEPS steps found nothing
 * (the cursor then stays where it got to, and the next call goes on from there).
 */
F_ObjHandleT hb_BookNextComponent(F_ObjHandleT book, IntT type) {
  hb_BookCursorInit(0);
  if (!book) return 0;
  IntT index = hb_UIntsIndexOf(&hb_gBookCursorBooks, book);
  if (index < 0) return 0;
  F_ObjHandleT at = hb_gBookCursorComponents.val[index];
  UIntT step = hb_gBookCursorSteps.val[index];
  for (IntT n = 0; n < MAX_STEPS; ++n) {
    F_ObjHandleT next = 0;
    if (at && step != hb_WALK_UP) {
      next = F_ApiGetId(book, at, FP_FirstChildComponent);
      step = hb_WALK_DOWN;
    }
    if (at && !next) {
      next = F_ApiGetId(book, at, FP_NextComponentInBook);
      step = hb_WALK_NEXT;
    }
    if (at && !next) {
      next = F_ApiGetId(book, at, FP_ParentComponent);
      step = hb_WALK_UP;
    }
    if (!next) {
      dropCursor(index);
      return 0;
    }
    at = next;
    hb_gBookCursorComponents.val[index] = at;
    hb_gBookCursorSteps.val[index] = step;
    if (step != hb_WALK_UP && hasType(book, at, type)) return at;
  }
  /* Out of steps: what the cursor stands on may be a container just climbed
   * to, so it is not handed out as a match. */
  return 0;
}

/* Return the number of the book's components of the type (0 for book 0). The
 * book's cursor is restarted and ends removed. */
IntT hb_BookCountComponentsOfType(F_ObjHandleT book, IntT type) {
  if (!book) return 0;
  IntT count = 0;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, type); c; c = hb_BookNextComponent(book, type)) ++count;
  return count;
}

/* Return the component the book's cursor stands on, or 0 when it has none. */
F_ObjHandleT hb_BookCurrentComponent(F_ObjHandleT book) {
  hb_BookCursorInit(0);
  IntT index = hb_UIntsIndexOf(&hb_gBookCursorBooks, book);
  return index < 0 ? 0 : hb_gBookCursorComponents.val[index];
}

/*
 * Delete every folder (withType2) or group (withType64) that has no child, and
 * return how many were collected for deletion. The walk collects first and
 * deletes after, so it never steps from a deleted component.
 */
IntT hb_DeleteEmptyBookContainers(F_ObjHandleT book, IntT withType2, IntT withType64) {
  F_UIntsT empty;
  hb_UIntsInit(&empty, 0, 0);
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_ANY); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_ANY)) {
    IntT type = F_ApiGetInt(book, c, FP_ComponentKind);
    if (((type == hb_COMPONENT_FOLDER && withType2) || (type == hb_COMPONENT_GROUP && withType64)) &&
        !F_ApiGetId(book, c, FP_FirstChildComponent))
      hb_UIntsPush(&empty, c);
  }
  IntT count = static_cast<IntT>(empty.len);
  for (UIntT i = 0; i < empty.len; ++i) F_ApiDelete(book, empty.val[i]);
  hb_UIntsFree(&empty);
  return count;
}
