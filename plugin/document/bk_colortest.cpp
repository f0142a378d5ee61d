/*
 * The colouring plug-in test (see bk_colortest.h): the library's test, sent to
 * the client "QTLV".
 */
#include "bk_colortest.h"

#include "hb_docs.h"

/*
 * Run the test on the active document; returns the answer of the last alert (0
 * without an active document, when nothing is shown).
 */
IntT ColorPluginTest(void) { return hb_ColorPluginTestWith("QTLV"); }
