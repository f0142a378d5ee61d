/*
 * Numbers and time counters: angles, powers and roots, random numbers, decimal
 * rounding, unit conversion, six-integer records, whole days and seconds on the
 * run's clock, and the library stopwatch. The clock texts and calendar names are
 * in hb_clock.h.
 */
#ifndef HB_NUMBERS_H
#define HB_NUMBERS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The library stopwatch, in seconds since 1 January 2010 00:00 UTC. */
extern IntT hb_gStopwatchStart;
extern IntT hb_gStopwatchElapsed;

/* Six integers compared and copied as one value. */
typedef struct {
  IntT v[6];
} hb_SixIntsT;

/* ---- Numbers */
RealT hb_AbsDiff(RealT a, RealT b);
RealT hb_Pi(void);
RealT hb_SinDegrees(RealT degrees);
RealT hb_CosDegrees(RealT degrees);
RealT hb_Pow(RealT base, RealT exponent);
RealT hb_Sqrt(RealT x);
RealT hb_RandomInRange(IntT lo, IntT hi, RealT divisor);

/* ---- Rounding and units (1 and 3 inches, 2 and 4 centimetres) */
RealT hb_RoundDecimal(RealT value, RealT place);
IntT hb_RoundToInt(RealT value);
RealT hb_ToPoints(RealT value, IntT unit);
RealT hb_FromPoints(RealT value, IntT unit);

/* ---- Small values */
IntT hb_SixIntsEqual(const hb_SixIntsT *a, const hb_SixIntsT *b);
void hb_SixIntsCopy(hb_SixIntsT *target, const hb_SixIntsT *source);
IntT hb_Not(IntT flag);

/* ---- Time counters */
IntT hb_DaysSince1970(void);
IntT hb_SecondsSince2010(void);
IntT hb_StopwatchStart(void);
IntT hb_StopwatchRead(IntT seconds);
IntT hb_StopwatchMinutes(void);
IntT hb_StopwatchSeconds(void);

#endif /* HB_NUMBERS_H */
