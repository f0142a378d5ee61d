/*
 * The plug-in's message boxes: FrameMaker's alert box with the plug-in's banner,
 * long texts cut so the box stays usable, yes/no questions, and the About box.
 */
#ifndef BK_MESSAGES_H
#define BK_MESSAGES_H

#include <fdk/fdk.h>

/* The banner in front of every message. */
#define BK_MESSAGE_BANNER "-- HB Bramble Kit Message --\n\n"
/* Banner and message together keep at most this many bytes. */
#define BK_MESSAGE_MAX_BYTES 4000

void PluginAlert(ConStringT message);
IntT PluginConfirm(ConStringT message);
IntT PluginAlertParts(ConStringT a, ConStringT b, ConStringT c, ConStringT d, ConStringT e);
void ShowAbout(void);

#endif /* BK_MESSAGES_H */
