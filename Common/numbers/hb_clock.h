/*
 * Clock texts and calendar values: one piece of a date or time (second, minute,
 * hour, AM/PM marker, day, weekday, month, year) as a new string in a chosen
 * style, and day and month names. Every returned string is new and belongs to
 * the caller (release: hb_StrFree). Rounding, units and the time counters are
 * in hb_numbers.h.
 */
#ifndef HB_CLOCK_H
#define HB_CLOCK_H

#include <time.h>

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Styles of the clock texts. */
typedef enum {
  hb_TIME_TWO_DIGITS = 1, /* two digits, leading zero */
  hb_TIME_NUMBER = 2,     /* plain number */
  hb_TIME_FULL_NAME = 3,  /* full name */
  hb_TIME_SHORT_NAME = 4, /* three-letter name */
  hb_TIME_UPPER_AMPM = 5, /* AM / PM */
  hb_TIME_LOWER_AMPM = 6  /* am / pm */
} hb_TimeStyleT;

/* Text of a clock piece whose time could not be converted. */
#define HB_CLOCK_ERROR "_!plugin_error!_"
/* Text of a clock piece asked for in a style it does not have. */
#define HB_CLOCK_BAD_STYLE "error"
/* Text of a day or month number out of range. */
#define HB_CALENDAR_OUT_OF_RANGE "error, out of range"

/* ---- Clock texts. Each plain form reads the run's clock once; the forms with
 * `when` use that time, so a caller that assembles a date and a time from
 * several pieces reads the clock once and passes the same `when` to each. */
StringT hb_NowSecond(IntT style);
StringT hb_NowSecond(IntT style, time_t when);
StringT hb_NowMinute(IntT style);
StringT hb_NowMinute(IntT style, time_t when);
StringT hb_NowHour(IntT style, IntT hours24);
StringT hb_NowHour(IntT style, IntT hours24, time_t when);
StringT hb_NowAmPm(IntT style, IntT dotted);
StringT hb_NowAmPm(IntT style, IntT dotted, time_t when);
StringT hb_NowDayOfMonth(IntT style);
StringT hb_NowDayOfMonth(IntT style, time_t when);
StringT hb_NowDayName(IntT style);
StringT hb_NowDayName(IntT style, time_t when);
StringT hb_NowMonth(IntT style);
StringT hb_NowMonth(IntT style, time_t when);
StringT hb_NowYear(IntT shortForm);
StringT hb_NowYear(IntT shortForm, time_t when);

/* ---- Calendar names (day 1 Sunday .. 7 Saturday, month 1 .. 12) */
StringT hb_DayName(IntT day, IntT shortForm);
StringT hb_MonthName(IntT month, IntT shortForm);

#endif /* HB_CLOCK_H */
