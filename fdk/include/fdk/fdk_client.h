/*
 * The handshake between the client library linked into a plug-in and the host:
 * F_ApiClientInit hands the plug-in's four callbacks to the host, together with
 * the FrameMaker release the client library belongs to.
 */
#ifndef FDK_CLIENT_H
#define FDK_CLIENT_H

#include "fdk_types.h"

FDK_BEGIN_DECLS

typedef struct {
  void (*initialize)(IntT initialization);
  void (*command)(IntT command);
  void (*dialogEvent)(IntT dlgNum, IntT itemNum, IntT modifiers);
  void (*notify)(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm);
  IntT release; /* the FrameMaker major version the client library was built for */
} FdkClientCallbacksT;

/* Register the running client. Returns 0, or FE_BadParameter when a callback is
 * missing. A second registration replaces the first. */
FDK_API IntT fdk_RegisterClient(const FdkClientCallbacksT *callbacks);

FDK_END_DECLS

#endif /* FDK_CLIENT_H */
