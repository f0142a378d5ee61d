/*
 * The plug-in's general settings values, as start-up and the commands read them.
 */
#ifndef BK_SETTINGS_H
#define BK_SETTINGS_H

#include <fdk/fdk.h>

/* FrameMaker's main window title; empty leaves FrameMaker's own title. */
extern StringT gTitleBarLabel;

#endif /* BK_SETTINGS_H */
