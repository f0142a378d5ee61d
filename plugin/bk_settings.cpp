/*
 * Storage of the plug-in's general settings values.
 */
#include "bk_settings.h"

StringT gTitleBarLabel = nullptr;
IntT gMenuLocation = 1;
IntT gOmitExpandCollapse = 0;
