/*
 * Definitions of the common library's shared state (see hb_globals.h).
 */
#include "hb_globals.h"

IntT hb_gError = 0;
IntT hb_gAbort = 0;
char hb_gMsgBuf[HB_MSG_BUF_SIZE];
IntT hb_gDialogConfirmed = 0;
IntT hb_gDebugMode = 0;
F_StringsT hb_gResultList = {0, nullptr};
