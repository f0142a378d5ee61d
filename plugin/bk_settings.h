/*
 * The plug-in's general settings values, as start-up and the commands read them.
 */
#ifndef BK_SETTINGS_H
#define BK_SETTINGS_H

#include <fdk/fdk.h>

/* FrameMaker's main window title; empty leaves FrameMaker's own title. */
extern StringT gTitleBarLabel;
/* Where the plug-in's menu goes: 2 the top of FrameMaker's Element menu, else
 * FrameMaker's main menu bar (1 also the book's). */
extern IntT gMenuLocation;
/* 1: Expand and Collapse Elements stay out of the Structure View context menu. */
extern IntT gOmitExpandCollapse;

#endif /* BK_SETTINGS_H */
