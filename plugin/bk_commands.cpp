/*
 * Command dispatch: FrameMaker calls F_ApiCommand with the number of the chosen
 * command of the plug-in.
 */
#include <fdk/fdk.h>

/* Run the operation of a command. Numbers without an operation do nothing. */
void F_ApiCommand(IntT command) { (void)command; }
