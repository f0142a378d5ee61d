/*
 * The FDK API as a plug-in includes it: types, numbers, the kit and the host calls.
 */
#ifndef FDK_H
#define FDK_H

#include "fdk_api.h"
#include "fdk_consts.h"
#include "fdk_dialogs.h"
#include "fdk_docs.h"
#include "fdk_files.h"
#include "fdk_kit.h"
#include "fdk_props.h"
#include "fdk_text.h"
#include "fdk_types.h"
#include "fdk_win.h"

#endif /* FDK_H */
