/*
 * A scripted test of the string commands of the colouring and filtering plug-in
 * (the client "QTLV"): each step is announced in an alert for the tester to
 * click through. Nothing of this plug-in calls it.
 */
#ifndef BK_COLORTEST_H
#define BK_COLORTEST_H

#include <fdk/fdk.h>

IntT ColorPluginTest(void);

#endif /* BK_COLORTEST_H */
