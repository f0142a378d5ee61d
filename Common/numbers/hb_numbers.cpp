/*
 * Numbers and time counters (see hb_numbers.h): angles, powers and roots,
 * random numbers, decimal rounding, unit conversion, six-integer records, and
 * the day and second counters with the library stopwatch on the run's clock.
 * Rounding is done in arithmetic, so a value of any size is safe. Nothing here
 * calls another library routine.
 */
#include "hb_numbers.h"

#include <cmath>
#include <cstdint>

IntT hb_gStopwatchStart = 0;
IntT hb_gStopwatchElapsed = 0;

/* 1 January 2010 00:00 UTC in seconds since 1970. */
#define HB_EPOCH_2010 1262304000

/* Fractions of at least this much count as a whole one, as six decimals show them. */
#define HB_SIX_DECIMALS_ONE 0.9999995

/* ------------------------------------------------------------ helpers */

/*
 * Return the current time in seconds since 1970 from the run's clock, in 64 bits.
 */
static int64_t nowSeconds(void) { return static_cast<int64_t>(win_time(nullptr)); }

/*
 * Return the integer part of `x` as the six-decimal "%f" text of it shows it:
 * toward zero, except that a fraction that shows as 1.000000 counts as whole.
 */
static RealT shownIntegerPart(RealT x) {
  RealT whole = std::trunc(x);
  if (std::fabs(x - whole) >= HB_SIX_DECIMALS_ONE) whole += x < 0 ? -1 : 1;
  return whole;
}

/* ------------------------------------------------------------ numbers */

/* Return |a - b|. */
RealT hb_AbsDiff(RealT a, RealT b) { return std::fabs(a - b); }

/* Return the library's value of pi. */
RealT hb_Pi(void) { return 3.14159265; }

/* Return the sine of an angle in degrees. */
RealT hb_SinDegrees(RealT degrees) { return std::sin(degrees * hb_Pi() / 180.0); }

/* Return the cosine of an angle in degrees. */
RealT hb_CosDegrees(RealT degrees) { return std::cos(degrees * hb_Pi() / 180.0); }

/* Return `base` to the power `exponent`. */
RealT hb_Pow(RealT base, RealT exponent) { return std::pow(base, exponent); }

/* Return the square root of x. */
RealT hb_Sqrt(RealT x) { return std::sqrt(x); }

/*
 * Return a random whole number from 1 to `hi` that is at least `lo`, divided by
 * `divisor` when that is not 0. When `lo` is not below `hi`, or no whole number
 * from 1 to `hi` is at least `lo` (hi below 1), the result is `lo`, undivided.
 * Wide ranges combine several draws of the run's generator.
 */
RealT hb_RandomInRange(IntT lo, IntT hi, RealT divisor) {
  if (lo >= hi) return lo;
  int64_t low = lo < 1 ? 1 : lo;
  if (hi < low) return lo;
  uint64_t span = static_cast<uint64_t>(hi - low + 1);
  uint64_t draw = static_cast<uint64_t>(win_rand());
  for (uint64_t range = WIN_RAND_MAX + 1; range < span; range *= WIN_RAND_MAX + 1)
    draw = draw * (WIN_RAND_MAX + 1) + static_cast<uint64_t>(win_rand());
  RealT value = static_cast<RealT>(low + static_cast<int64_t>(draw % span));
  return divisor != 0 ? value / divisor : value;
}

/* ------------------------------------------------------------ rounding and units */

/*
 * Round `value` half up at `place`: a place above 0 to a multiple of 10 to that
 * power (2 hundreds), -1 to a whole number, below -1 to (-place - 1) decimals.
 * A value or place of 0 is returned unchanged. Negative values lose their
 * fraction toward zero after the half is added (-2.6 gives -2 at place -1).
 */
RealT hb_RoundDecimal(RealT value, RealT place) {
  if (value == 0 || place == 0) return value;
  if (place > 0) {
    RealT unit = std::pow(10.0, place);
    return shownIntegerPart((value + 5 * std::pow(10.0, place - 1)) / unit) * unit;
  }
  RealT scale = place < -1 ? std::pow(10.0, -place - 1) : 1.0;
  return shownIntegerPart((value + 5 * std::pow(10.0, place)) * scale) / scale;
}

/*
 * Return `value` rounded to a whole number (hb_RoundDecimal at -1); values
 * beyond the 32-bit range give its nearest end.
 */
IntT hb_RoundToInt(RealT value) {
  RealT rounded = hb_RoundDecimal(value, -1);
  if (std::isnan(rounded)) return 0;
  if (rounded >= INT32_MAX) return INT32_MAX;
  if (rounded <= INT32_MIN) return INT32_MIN;
  return static_cast<IntT>(rounded);
}

/* Return `value` in inches (units 1, 3) or centimetres (2, 4) as points; other units unchanged. */
RealT hb_ToPoints(RealT value, IntT unit) {
  if (unit == 1 || unit == 3) return value * 72;
  if (unit == 2 || unit == 4) return value / 2.54 * 72;
  return value;
}

/* Return `value` in points as inches (units 1, 3) or centimetres (2, 4); other units unchanged. */
RealT hb_FromPoints(RealT value, IntT unit) {
  if (unit == 1 || unit == 3) return value / 72;
  if (unit == 2 || unit == 4) return value / 72 * 2.54;
  return value;
}

/* ------------------------------------------------------------ small values */

/* Return 1 when all six fields are equal, else 0 (also when a record is missing). */
IntT hb_SixIntsEqual(const hb_SixIntsT *a, const hb_SixIntsT *b) {
  if (!a || !b) return 0;
  for (int i = 0; i < 6; ++i) {
    if (a->v[i] != b->v[i]) return 0;
  }
  return 1;
}

/* Copy the six fields of `source` into `target`; a missing record changes nothing. */
void hb_SixIntsCopy(hb_SixIntsT *target, const hb_SixIntsT *source) {
  if (target && source) *target = *source;
}

/* Return 1 when `flag` is 0, else 0. */
IntT hb_Not(IntT flag) { return flag == 0; }

/* ------------------------------------------------------------ time counters */

/* Return the whole days since 1 January 1970 (64-bit time: no overflow in 2038). */
IntT hb_DaysSince1970(void) { return static_cast<IntT>(nowSeconds() / 86400); }

/* Return the seconds since 1 January 2010 00:00 UTC. */
IntT hb_SecondsSince2010(void) { return static_cast<IntT>(nowSeconds() - HB_EPOCH_2010); }

/* Start the stopwatch: elapsed time 0. Returns the start (hb_SecondsSince2010). */
IntT hb_StopwatchStart(void) {
  hb_gStopwatchStart = hb_SecondsSince2010();
  hb_gStopwatchElapsed = 0;
  return hb_gStopwatchStart;
}

/*
 * Set the elapsed seconds to `seconds` when it is not 0, else to the seconds
 * since the start, and return them.
 */
IntT hb_StopwatchRead(IntT seconds) {
  hb_gStopwatchElapsed = seconds != 0 ? seconds : hb_SecondsSince2010() - hb_gStopwatchStart;
  return hb_gStopwatchElapsed;
}

/* Return the whole minutes of the elapsed seconds. */
IntT hb_StopwatchMinutes(void) { return hb_gStopwatchElapsed / 60; }

/* Return the elapsed seconds past the whole minutes. */
IntT hb_StopwatchSeconds(void) { return hb_gStopwatchElapsed - 60 * hb_StopwatchMinutes(); }
