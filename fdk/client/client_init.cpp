/*
 * The client library's entry point, linked into every deliverable. It hands the
 * plug-in's callbacks to the host under the release this library was built for
 * (FDK_CLIENT_RELEASE); everything else happens in the callbacks.
 */
#include <fdk/fdk_api.h>
#include <fdk/fdk_client.h>

#ifndef FDK_CLIENT_RELEASE
#error "FDK_CLIENT_RELEASE must name the FrameMaker release of this client library"
#endif

/* Register the plug-in's four callbacks with the host. Returns the host's answer. */
FDK_EXTERN_C FDK_CLIENT_EXPORT IntT F_ApiClientInit(void) {
  FdkClientCallbacksT callbacks = {F_ApiInitialize, F_ApiCommand, F_ApiDialogEvent, F_ApiNotify,
                                   FDK_CLIENT_RELEASE};
  return fdk_RegisterClient(&callbacks);
}
