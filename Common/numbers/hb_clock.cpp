/*
 * Clock texts and calendar values (see hb_clock.h). The run's time zone is UTC,
 * so a time converts to its date and clock parts without a zone.
 */
#include "hb_clock.h"

#include <cstdio>

#include "hb_strings.h"

static const char *const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
static const char *const kMonthNames[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

/* ------------------------------------------------------------ helpers */

/*
 * Convert `when` into its date and clock parts (OUT: parts). Returns false when
 * the time cannot be converted.
 */
static bool clockParts(time_t when, struct tm *parts) { return win_localtime(&when, parts) != nullptr; }

/* Return the run's clock, read once. */
static time_t now(void) { return win_time(nullptr); }

/*
 * Return a new string of `value` in style 1 (two digits) or 2 (plain number);
 * other styles give "error".
 */
static StringT numberText(int value, IntT style) {
  char text[16];
  if (style == hb_TIME_TWO_DIGITS) {
    std::snprintf(text, sizeof text, "%02d", value);
  } else if (style == hb_TIME_NUMBER) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    return hb_StrNew(HB_CLOCK_BAD_STYLE);
  }
  return hb_StrNew(text);
}

/*
 * Return a new string: the name at `number` (counted from 1) of `names`, cut
 * to three letters when `shortForm` is set; "error, out of range" for a number
 * outside 1 .. count.
 */
static StringT nameText(const char *const *names, IntT count, IntT number, IntT shortForm) {
  if (number < 1 || number > count) return hb_StrNew(HB_CALENDAR_OUT_OF_RANGE);
  char text[16];
  std::snprintf(text, sizeof text, shortForm ? "%.3s" : "%s", names[number - 1]);
  return hb_StrNew(text);
}

/*
 * Return a new string of the date or clock part `field` of `when` in style 1 or
 * 2 (numberText); "_!plugin_error!_" when the time cannot be converted.
 */
static StringT numberPiece(time_t when, int tm::*field, IntT style) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  return numberText(parts.*field, style);
}

/* ------------------------------------------------------------ clock texts */

/*
 * Return the second (0-59) of `when` in style 1 or 2; other styles give "error",
 * a time that cannot be converted "_!plugin_error!_". The caller frees the result.
 */
StringT hb_NowSecond(IntT style, time_t when) { return numberPiece(when, &tm::tm_sec, style); }
/* Return hb_NowSecond of the current time. */
StringT hb_NowSecond(IntT style) { return hb_NowSecond(style, now()); }

/* Return the minute (0-59) of `when` as hb_NowSecond does. */
StringT hb_NowMinute(IntT style, time_t when) { return numberPiece(when, &tm::tm_min, style); }
/* Return hb_NowMinute of the current time. */
StringT hb_NowMinute(IntT style) { return hb_NowMinute(style, now()); }

/*
 * Return the hour of `when` in style 1 or 2: 0-23 with `hours24` set, else on
 * the 12-hour clock (1-12; hour 0 is 12). Other styles give "error".
 */
StringT hb_NowHour(IntT style, IntT hours24, time_t when) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  int hour = parts.tm_hour;
  if (!hours24) hour = hour % 12 == 0 ? 12 : hour % 12;
  return numberText(hour, style);
}
/* Return hb_NowHour of the current time. */
StringT hb_NowHour(IntT style, IntT hours24) { return hb_NowHour(style, hours24, now()); }

/*
 * Return the AM/PM marker of `when`: "AM"/"PM" in style 5, "am"/"pm" in any other
 * style; with `dotted` set "A.M.", "P.M.", "a.m." or "p.m.".
 */
StringT hb_NowAmPm(IntT style, IntT dotted, time_t when) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  static const char *const kMarkers[2][2][2] = {{{"am", "pm"}, {"a.m.", "p.m."}},
                                                {{"AM", "PM"}, {"A.M.", "P.M."}}};
  return hb_StrNew(kMarkers[style == hb_TIME_UPPER_AMPM][dotted ? 1 : 0][parts.tm_hour >= 12]);
}
/* Return hb_NowAmPm of the current time. */
StringT hb_NowAmPm(IntT style, IntT dotted) { return hb_NowAmPm(style, dotted, now()); }

/* Return the day of the month (1-31) of `when` as hb_NowSecond does. */
StringT hb_NowDayOfMonth(IntT style, time_t when) { return numberPiece(when, &tm::tm_mday, style); }
/* Return hb_NowDayOfMonth of the current time. */
StringT hb_NowDayOfMonth(IntT style) { return hb_NowDayOfMonth(style, now()); }

/*
 * Return the weekday name of `when`: style 3 in full, style 4 in three letters;
 * other styles give "error".
 */
StringT hb_NowDayName(IntT style, time_t when) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  if (style != hb_TIME_FULL_NAME && style != hb_TIME_SHORT_NAME) return hb_StrNew(HB_CLOCK_BAD_STYLE);
  return hb_DayName(parts.tm_wday + 1, style == hb_TIME_SHORT_NAME);
}
/* Return hb_NowDayName of the current time. */
StringT hb_NowDayName(IntT style) { return hb_NowDayName(style, now()); }

/*
 * Return the month of `when`: style 1 two digits, 2 the number, 3 the full name,
 * 4 the three-letter name; other styles give "error".
 */
StringT hb_NowMonth(IntT style, time_t when) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  if (style == hb_TIME_FULL_NAME || style == hb_TIME_SHORT_NAME)
    return hb_MonthName(parts.tm_mon + 1, style == hb_TIME_SHORT_NAME);
  return numberText(parts.tm_mon + 1, style);
}
/* Return hb_NowMonth of the current time. */
StringT hb_NowMonth(IntT style) { return hb_NowMonth(style, now()); }

/*
 * Return the year of `when` in four digits, or with `shortForm` set without its
 * first two characters (2026 gives 26).
 */
StringT hb_NowYear(IntT shortForm, time_t when) {
  struct tm parts;
  if (!clockParts(when, &parts)) return hb_StrNew(HB_CLOCK_ERROR);
  char text[16];
  std::snprintf(text, sizeof text, "%d", parts.tm_year + 1900);
  StringT year = hb_StrNew(text);
  if (shortForm) hb_StrRemoveLeft(&year, 2);
  return year;
}
/* Return hb_NowYear of the current time. */
StringT hb_NowYear(IntT shortForm) { return hb_NowYear(shortForm, now()); }

/* ------------------------------------------------------------ calendar names */

/*
 * Return the name of day 1 (Sunday) to 7 (Saturday), in three letters with
 * `shortForm` set; "error, out of range" for other numbers. The caller frees it.
 */
StringT hb_DayName(IntT day, IntT shortForm) { return nameText(kDayNames, 7, day, shortForm); }

/*
 * Return the name of month 1 to 12, in three letters with `shortForm` set;
 * "error, out of range" for other numbers. The caller frees it.
 */
StringT hb_MonthName(IntT month, IntT shortForm) { return nameText(kMonthNames, 12, month, shortForm); }
