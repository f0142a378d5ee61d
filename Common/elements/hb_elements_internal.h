/*
 * What the library's element routines share among themselves: the test for a
 * tagged element, and guards that keep a caller's element-walker state while a
 * routine runs its own walk (one pushes the step on entry and pops it on every
 * way out, one saves both walker variables and puts them back, and one saves
 * and puts back the step alone, leaving the walker enabled).
 */
#ifndef HB_ELEMENTS_INTERNAL_H
#define HB_ELEMENTS_INTERNAL_H

#include "hb_elements.h"

/* Whether the element has a definition with a non-empty name (else it is
 * untagged text). */
bool hb_ElementHasTag(F_ObjHandleT doc, F_ObjHandleT element);
/* Whether the element's tag (with its suffix on request) equals `tag` exactly. */
bool hb_ElementTagIs(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT withSuffix);
/* Whether both a document and an element are given; else hb_gError 200 (no
 * document) or 201 (no element). */
bool hb_HaveDocAndElement(F_ObjHandleT doc, F_ObjHandleT element);

class hb_PushedWalkStep {
 public:
  hb_PushedWalkStep() { hb_WalkPushStep(); }
  ~hb_PushedWalkStep() { hb_WalkPopStep(); }
  hb_PushedWalkStep(const hb_PushedWalkStep &) = delete;
  hb_PushedWalkStep &operator=(const hb_PushedWalkStep &) = delete;
};

class hb_SavedWalk {
 public:
  hb_SavedWalk() : enabled_(hb_gWalkEnabled), step_(hb_gWalkStep) {}
  ~hb_SavedWalk() {
    hb_gWalkEnabled = enabled_;
    hb_gWalkStep = step_;
  }
  hb_SavedWalk(const hb_SavedWalk &) = delete;
  hb_SavedWalk &operator=(const hb_SavedWalk &) = delete;

 private:
  IntT enabled_, step_;
};

/* Keeps the caller's step without touching the step stack (nothing to allocate,
 * so nothing can fail); the walker stays enabled once a walk has run. */
class hb_KeptWalkStep {
 public:
  hb_KeptWalkStep() : step_(hb_gWalkStep) {}
  ~hb_KeptWalkStep() { hb_gWalkStep = step_; }
  hb_KeptWalkStep(const hb_KeptWalkStep &) = delete;
  hb_KeptWalkStep &operator=(const hb_KeptWalkStep &) = delete;

 private:
  IntT step_;
};

#endif /* HB_ELEMENTS_INTERNAL_H */
