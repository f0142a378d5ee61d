/*
 * Guards that keep a caller's element-walker state while a routine runs its own
 * walk: one pushes the step on entry and pops it on every way out, the other
 * saves both walker variables and puts them back.
 */
#ifndef HB_WALKGUARDS_H
#define HB_WALKGUARDS_H

#include "hb_elements.h"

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

#endif /* HB_WALKGUARDS_H */
