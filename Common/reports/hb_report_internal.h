/*
 * What the report writer's sources share: its one message buffer, written only
 * through a formatter that cannot overflow it.
 */
#ifndef HB_REPORT_INTERNAL_H
#define HB_REPORT_INTERNAL_H

#include "hb_report.h"

/* The size of the report writer's message buffer, in bytes. */
#define HB_REPORT_MSG_SIZE 2048

__attribute__((format(printf, 1, 2))) const char *hb_ReportMessage(const char *format, ...);

#endif /* HB_REPORT_INTERNAL_H */
