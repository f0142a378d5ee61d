// Clock texts at fixed times (hours around midnight and noon, day and month
// names, styles a piece does not have), one clock reading for a whole date, and
// the calendar values: names, rounding, units.
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>

#include "hb_clock.h"
#include "hb_numbers.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

// Seconds since 1970 of a UTC date and time (the run's time zone is UTC).
time_t at(int y, unsigned m, unsigned d, int hour, int minute, int second = 0) {
  using namespace std::chrono;
  // Builds the instant from calendar days plus the time of day, so at(2026, 3, 5, 9, 7, 4) is 5
  // March 2026 at 09:07:04.
  sys_seconds t = sys_days{year{y} / month{m} / day{d}} + hours(hour) + minutes(minute) + seconds(second);
  return static_cast<time_t>(t.time_since_epoch().count());
}

class Clock : public HostTest {};

TEST_F(Clock, HoursAndMarkersAroundMidnightAndNoon) {
  struct {
    int hour, minute;
    // The expected texts in order: hb_NowHour(2, 0), hb_NowHour(1, 1), hb_NowHour(1, 0),
    // hb_NowAmPm(5, 0), hb_NowAmPm(6, 1), hb_NowAmPm(5, 1); hour 0 shows as "12" in both 12-hour
    // forms and hour 13 as "1" or "01".
    std::string hour12plain, hour24twoDigits, hour12twoDigits, upper, lowerDotted, upperDotted;
  } cases[] = {
      {0, 30, "12", "00", "12", "AM", "a.m.", "A.M."},  {1, 5, "1", "01", "01", "AM", "a.m.", "A.M."},
      {11, 59, "11", "11", "11", "AM", "a.m.", "A.M."}, {12, 15, "12", "12", "12", "PM", "p.m.", "P.M."},
      {13, 0, "1", "13", "01", "PM", "p.m.", "P.M."},   {23, 5, "11", "23", "11", "PM", "p.m.", "P.M."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    // The one-argument pieces read the host clock, so each case must set it before any piece is
    // taken.
    fdk::host::setClock(at(2026, 3, 5, c.hour, c.minute));
    EXPECT_EQ(takeString(hb_NowHour(2, 0)), c.hour12plain);
    EXPECT_EQ(takeString(hb_NowHour(1, 1)), c.hour24twoDigits);
    EXPECT_EQ(takeString(hb_NowHour(1, 0)), c.hour12twoDigits);
    EXPECT_EQ(takeString(hb_NowAmPm(5, 0)), c.upper);
    EXPECT_EQ(takeString(hb_NowAmPm(6, 1)), c.lowerDotted);
    EXPECT_EQ(takeString(hb_NowAmPm(5, 1)), c.upperDotted);
    std::string lower = c.upper == "AM" ? "am" : "pm";
    EXPECT_EQ(takeString(hb_NowAmPm(1, 0)), lower);  // any style but 5 is lower case
    // The minute is padded to two digits: 5 gives "05", 30 stays "30".
    EXPECT_EQ(takeString(hb_NowMinute(1)), (c.minute < 10 ? "0" : "") + std::to_string(c.minute));
  }
}

TEST_F(Clock, DatePiecesInEveryStyle) {
  fdk::host::setClock(at(2026, 3, 5, 9, 7, 4));  // a Thursday
  struct {
    // Each piece takes only a style; a style the piece does not have gives the text "error".
    StringT (*piece)(IntT);
    IntT style;
    std::string text;
  } cases[] = {
      {hb_NowSecond, 1, "04"},        {hb_NowSecond, 2, "4"},     {hb_NowSecond, 3, "error"},
      {hb_NowMinute, 1, "07"},        {hb_NowMinute, 2, "7"},     {hb_NowMinute, 6, "error"},
      {hb_NowDayOfMonth, 1, "05"},    {hb_NowDayOfMonth, 2, "5"}, {hb_NowDayOfMonth, 4, "error"},
      {hb_NowDayName, 3, "Thursday"}, {hb_NowDayName, 4, "Thu"},  {hb_NowDayName, 1, "error"},
      {hb_NowMonth, 1, "03"},         {hb_NowMonth, 2, "3"},      {hb_NowMonth, 3, "March"},
      {hb_NowMonth, 4, "Mar"},        {hb_NowMonth, 5, "error"},  {hb_NowYear, 0, "2026"},
      {hb_NowYear, 1, "26"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(takeString(c.piece(c.style)), c.text);
  }
  // A second date checks two-digit month and day without padding and the year's last two digits:
  // 2031 in style 1 gives "31".
  fdk::host::setClock(at(2031, 12, 28, 0, 0));  // a Sunday late in the year
  EXPECT_EQ(takeString(hb_NowDayName(3)), "Sunday");
  EXPECT_EQ(takeString(hb_NowMonth(1)), "12");
  EXPECT_EQ(takeString(hb_NowDayOfMonth(1)), "28");
  EXPECT_EQ(takeString(hb_NowYear(1)), "31");
}

// The pieces given an explicit time all use that one reading, so a date taken across midnight
// cannot mix 2026's day with 2027's year.
TEST_F(Clock, ADateAssembledAtMidnightComesFromOneReading) {
  fdk::host::setClock(at(2026, 12, 31, 23, 59, 59));
  time_t when = win_time(nullptr);
  fdk::host::setClock(at(2027, 1, 1, 0, 0, 0));  // the clock moves on while pieces are taken
  std::string date = takeString(hb_NowDayOfMonth(1, when)) + "." + takeString(hb_NowMonth(1, when)) + "." +
                     takeString(hb_NowYear(0, when)) + " " + takeString(hb_NowHour(1, 1, when)) + ":" +
                     takeString(hb_NowMinute(1, when)) + ":" + takeString(hb_NowSecond(1, when)) + " " +
                     takeString(hb_NowAmPm(5, 0, when)) + " " + takeString(hb_NowDayName(4, when));
  // The 24-hour form gives "23", while the AM/PM marker still follows the hour and reads "PM".
  EXPECT_EQ(date, "31.12.2026 23:59:59 PM Thu");
  EXPECT_EQ(takeString(hb_NowYear(0)), "2027");  // the plain form reads the clock now
}

TEST_F(Clock, ATimeThatCannotBeConvertedGivesTheErrorText) {
  // Far beyond any year the calendar conversion can hold.
  const time_t never = INT64_MAX;
  for (StringT text : {hb_NowSecond(1, never), hb_NowHour(1, 1, never), hb_NowAmPm(5, 0, never),
                       hb_NowDayName(3, never), hb_NowMonth(3, never), hb_NowYear(1, never)}) {
    // This failed-conversion text differs from the "error" returned for an unknown style.
    EXPECT_EQ(takeString(text), "_!plugin_error!_");
  }
}

TEST_F(Clock, DayAndMonthNames) {
  const char *days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // Day 1 is Sunday; style 0 gives the full name and style 1 gives the first three letters.
  for (int d = 1; d <= 7; ++d) {
    EXPECT_EQ(takeString(hb_DayName(d, 0)), days[d - 1]);
    EXPECT_EQ(takeString(hb_DayName(d, 1)), std::string(days[d - 1], 3));
  }
  EXPECT_EQ(takeString(hb_MonthName(1, 0)), "January");
  EXPECT_EQ(takeString(hb_MonthName(9, 1)), "Sep");
  EXPECT_EQ(takeString(hb_MonthName(12, 0)), "December");
  EXPECT_EQ(takeString(hb_MonthName(5, 1)), "May");
  // May's short and full names are the same text.
  EXPECT_EQ(takeString(hb_MonthName(5, 0)), "May");
  // Out-of-range values below and above the valid range, for both functions, give the same
  // message.
  for (StringT text :
       {hb_DayName(0, 0), hb_DayName(8, 1), hb_DayName(-1, 0), hb_MonthName(0, 1), hb_MonthName(13, 0)}) {
    EXPECT_EQ(takeString(text), "error, out of range");
  }
}

// The place is a power of ten: 2 rounds to hundreds and 1 to tens. A negative place -k rounds to
// k-1 decimals, so 2.35 at -2 gives 2.4. Place 0 returns the value unchanged (7.25 stays 7.25).
TEST_F(Clock, RoundingHalfUpAtAPlace) {
  struct {
    double value, place, rounded;
  } cases[] = {
      {149, 2, 100},
      {150, 2, 200},
      {15, 1, 20},
      {2.5, -1, 3},
      {2.4999, -1, 2},
      {2.34, -2, 2.3},
      {2.35, -2, 2.4},
      {0.35, -2, 0.4},  // 4 minus a binary hair still shows as 4
      {2.05, -2, 2.1},
      {2.345, -3, 2.35},
      {7.25, 0, 7.25},
      {0, 2, 0},
      {123456789.5, -1, 123456790},  // a fixed text buffer overflowed from here on
      {98765432101.0, 3, 98765432000},
      {1e20, -1, 1e20},
      {-2.6, -1, -2},  // the half is added, then the fraction dropped toward zero
      {-2.4, -1, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.place));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a result like 0.39999… still
    // matches 0.4.
    EXPECT_DOUBLE_EQ(hb_RoundDecimal(c.value, c.place), c.rounded);
  }
  EXPECT_EQ(hb_RoundToInt(2.5), 3);
  EXPECT_EQ(hb_RoundToInt(123456789.5), 123456790);
  // Results outside the 32-bit range are clamped to its ends instead of wrapping.
  EXPECT_EQ(hb_RoundToInt(1e12), INT32_MAX);
  EXPECT_EQ(hb_RoundToInt(-1e12), INT32_MIN);
}

// Units 1 and 3 scale by 72 and units 2 and 4 by 72 per 2.54; units 9 and 0 leave the value as it
// is.
TEST_F(Clock, UnitConversions) {
  struct {
    double value;
    IntT unit;
    double points;
  } cases[] = {{1, 1, 72}, {2, 3, 144}, {2.54, 2, 72}, {5.08, 4, 144}, {144, 9, 144}, {144, 0, 144}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_DOUBLE_EQ(hb_ToPoints(c.value, c.unit), c.points);
    // Each case also checks the reverse conversion, so the two functions must stay exact inverses
    // for these values.
    EXPECT_DOUBLE_EQ(hb_FromPoints(c.points, c.unit), c.value);
  }
}

TEST_F(Clock, SmallValues) {
  hb_SixIntsT a{{1, 2, 3, 4, 5, 6}}, b{{0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(hb_SixIntsEqual(&a, &b), 0);
  // The destination comes first: b takes a's six values.
  hb_SixIntsCopy(&b, &a);
  EXPECT_EQ(hb_SixIntsEqual(&a, &b), 1);
  // Changing only the last element makes them unequal, so the comparison covers all six.
  b.v[5] = 7;
  EXPECT_EQ(hb_SixIntsEqual(&a, &b), 0);
  // Any nonzero value gives 0, and 0 gives 1.
  EXPECT_EQ(hb_Not(0), 1);
  EXPECT_EQ(hb_Not(5), 0);
}

}  // namespace
