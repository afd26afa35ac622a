/*
 * Finds the moment a sampled quantity crosses zero, for lunar node passages and for other event
 * kinds. NodePassageSeriesJde gives a first estimate of a node passage from a cycle number k.
 * RefineNodePassage then samples the sine of the Moon's latitude hour by hour from a start a
 * little before that estimate. FindFirstSignChange fits parabolas through three samples to place
 * the crossing. RefineEventTime does the same for event kinds flagged as refined, sampling
 * EventQuantitySine from a lead time before an approximate date. Times travel as hours after a
 * base Julian date and become MJD only at the end.
 */
#include "events/event_refinement.h"

#include <algorithm>
#include <cmath>

#include "core/frames.h"
#include "core/time_scales.h"
#include "core/vector_math.h"
#include "engine/moon.h"
#include "platform/messages.h"
#include "theories/moon_cache.h"
#include "theories/moon_position.h"

namespace kvx {

namespace {

// Marks that no ascending crossing was found; FindFirstSignChange falls back to the descending one
// only while the ascending value still equals this.
constexpr double kNoCrossing = -100000.0;

// One periodic term of the node series: coefficient (days), whether it is
// multiplied by the eccentricity factor E, and the argument as multiples of
// D, M, M', and the extra arguments Omega, V and P.
struct TNodeTerm {
  double Coefficient;
  bool TimesE;
  int D, M, Mp, Omega, V, P;
};
// NodePassageSeriesJde adds every row, so a row added or changed here shifts each estimate; the
// count in the static_assert must follow.
constexpr TNodeTerm kNodeTerms[] = {
    {-0.4721, false, 0, 0, 1, 0, 0, 0},  {-0.1649, false, 2, 0, 0, 0, 0, 0},  {-0.0868, false, 2, 0, -1, 0, 0, 0},
    {+0.0084, false, 2, 0, 1, 0, 0, 0},  {-0.0083, true, 2, -1, 0, 0, 0, 0},  {-0.0039, true, 2, -1, -1, 0, 0, 0},
    {+0.0034, false, 0, 0, 2, 0, 0, 0},  {-0.0031, false, 2, 0, -2, 0, 0, 0}, {+0.0030, true, 2, 1, 0, 0, 0, 0},
    {+0.0028, true, 0, 1, -1, 0, 0, 0},  {+0.0026, true, 0, 1, 0, 0, 0, 0},   {+0.0025, false, 4, 0, 0, 0, 0, 0},
    {+0.0024, false, 1, 0, 0, 0, 0, 0},  {+0.0022, true, 0, 1, 1, 0, 0, 0},   {+0.0017, false, 0, 0, 0, 1, 0, 0},
    {+0.0014, false, 4, 0, -1, 0, 0, 0}, {+0.0005, true, 2, 1, -1, 0, 0, 0},  {+0.0004, true, 2, -1, 1, 0, 0, 0},
    {-0.0003, true, 2, -2, 0, 0, 0, 0},  {+0.0003, true, 4, -1, 0, 0, 0, 0},  {+0.0003, false, 0, 0, 0, 0, 1, 0},
    {+0.0003, false, 0, 0, 0, 0, 0, 1},
};
static_assert(sizeof kNodeTerms / sizeof kNodeTerms[0] == 22);

}  // namespace

// Scans f in two-hour windows centred on odd hours h = 1, 3, 5, and so on, fitting each window
// through f(h - 1), f(h) and f(h + 1), until a window holds a root or h reaches maxHours. With two
// roots the ascending one (negative to positive) wins; with one root it is ascending if the window
// starts below zero. A zero or non-finite degreesPerHour gives a non-finite window count and so no
// skipping. Returns false on any non-finite sample, on no crossing or on a non-finite result;
// hours is written only after a crossing.
bool FindFirstSignChange(const std::function<double(double)>& f, double maxHours, double& hours,
                         double degreesPerHour) {
  double ascending = kNoCrossing, descending = 0;
  bool crossed = false;
  double h = 1;
  double yPrev = f(h - 1);
  while (!crossed && h < maxHours) {
    // A sine far from zero cannot reach it before its angle has moved by
    // its arc sine: whole windows of two hours are passed over.
    if (std::isfinite(yPrev) && std::fabs(yPrev) <= 1) {
      // Example: yPrev = 0.5 has an arc sine of 30°; at 0.55° per hour that is floor(30 / 1.1) =
      // 27 windows, so h moves on 54 hours.
      const double windows = std::floor(ArcSinDeg(std::fabs(yPrev)) / (2 * degreesPerHour));
      if (windows >= 1 && std::isfinite(windows)) {
        // Keeps h at most maxHours after the jump, so the loop still ends.
        const double skipped = std::min(windows, std::floor((maxHours - h) / 2));
        if (skipped >= 1) {
          h += 2 * skipped;
          // Only the new window's first sample is taken here; the loop then tests skipping again
          // from it.
          yPrev = f(h - 1);
          continue;
        }
      }
    }
    const double yMid = f(h), yNext = f(h + 1);
    if (!std::isfinite(yPrev) || !std::isfinite(yMid) || !std::isfinite(yNext)) return false;
    double xm = 0, ym = 0, r1 = 0, r2 = 0;
    int n = 0;
    // The roots are used as offsets from h in the one-hour sample spacing, and ym as the
    // parabola's extreme value.
    QuadraticInterpolation(yPrev, yMid, yNext, xm, ym, r1, r2, n);
    if (n == 1) {
      if (yPrev < 0) {
        ascending = h + r1;
      } else {
        descending = h + r1;
      }
      crossed = true;
    } else if (n == 2) {
      // A negative extreme means the curve dips below zero between the roots, so r2 is where it
      // climbs back; otherwise r1 is the rising root.
      if (ym < 0) {
        ascending = h + r2;
        descending = h + r1;
      } else {
        ascending = h + r1;
        descending = h + r2;
      }
      crossed = true;
    }
    // The last sample of this window is the first of the next (h + 2 - 1), so each later window
    // costs two new evaluations.
    yPrev = yNext;
    h += 2;
  }
  if (!crossed) return false;
  hours = ascending != kNoCrossing ? ascending : descending;
  return std::isfinite(hours);
}

double NodePassageSeriesJde(double k) {
  // The factor is 1/1342.23, a hundred times the 13.4223 cycles a year that FirstNodeCycle uses,
  // so T grows by one per hundred years of k.
  const double T = k * 0.0007450287953629408;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double D = 183.638 + 331.73735691 * k + 0.0015057 * T2 + 0.00000209 * T3 - 0.00000001 * T4;
  const double M = 17.4006 + 26.8203725 * k + 0.0000999 * T2 + 0.00000006 * T3;
  const double Mp = 38.3776 + 355.52747322 * k + 0.0123577 * T2 + 0.000014628 * T3 - 0.000000069 * T4;
  const double Omega = 123.9767 - 1.44098949 * k + 0.0020625 * T2 + 0.00000214 * T3 - 0.000000016 * T4;
  const double V = 299.75 + 132.85 * T - 0.009173 * T2;
  const double P = Omega + 272.75 - 2.3 * T;
  const double E = 1 - 0.002516 * T - 0.0000074 * T2;
  // Each whole step of k adds 27.212220817 days to this mean part; the 22 terms below shift it by
  // at most about 0.77 day in total.
  double jde = 2451565.1619 + 27.212220817 * k + 0.0002572 * T2 + 0.000000021 * T3 - 0.000000000088 * T4;
  for (const TNodeTerm& term : kNodeTerms) {
    const double argument = term.D * D + term.M * M + term.Mp * Mp + term.Omega * Omega + term.V * V + term.P * P;
    // Rows flagged TimesE are scaled by E, which falls slowly from 1 as T grows.
    jde += term.Coefficient * (term.TimesE ? E : 1.0) * SinDeg(argument);
  }
  return jde;
}

// The sine of the latitude crosses zero at a node passage and stays within [-1, 1], which
// FindFirstSignChange needs for its arc-sine skip.
double MoonLatitudeSine(double hours, double baseJd, const TSearchContext& context) {
  // Julian centuries from J2000: days since JD 2451545 divided by 36525.
  const double T = (baseJd + hours / 24 - 2451545) * 2.7378507871321012e-05;
  TTheorySelection selection = context.Selection;
  // The change goes to a local copy, so context.Selection itself is untouched.
  if (context.FastMoon != 0) selection.bytes[1] = 0;
  double lambda = 0, beta = 0, distance = 0, c[6] = {};
  // The cache is used only when the context asks for it and a cache object exists; otherwise the
  // position is computed directly.
  if (context.MoonCache != 0 && MoonPositionCache != nullptr) {
    MoonPositionCache->MoonChebPosition(context.MoonOption, selection, kFullTheory, T, lambda, beta, distance, c[0],
                                        c[1], c[2], c[3], c[4], c[5]);
  } else {
    double distance2 = 0;
    MoonPosition(context.MoonOption, selection, lambda, T, beta, distance, c[0], c[1], c[2], c[3], c[4], c[5],
                 distance2, kFullTheory);
  }
  return SinDeg(beta);
}

bool RefineNodePassage(double& result, double startMjd, const TSearchContext& context) {
  result = kRefinementFailed;
  const double baseJd = MjdToJd(startMjd);
  double hours = 0;
  // Searches at most 100 hours with the default rate bound of FindFirstSignChange.
  if (!FindFirstSignChange([&](double h) { return MoonLatitudeSine(h, baseJd, context); }, 100, hours)) return false;
  result = JdToMjd(baseJd + hours / 24);
  return true;
}

double NodePassageTime(double k, const TSearchContext& context) {
  const double mjd0 = JdToMjd(NodePassageSeriesJde(k));
  double refined = 0;
  // trunc cuts toward zero, so for positive MJD the start lies 1.25 to 2.25 days before the
  // estimate. For example, mjd0 = 51234.7 starts at 51232.75, and the 100-hour window then reaches
  // 51236.92.
  if (RefineNodePassage(refined, std::trunc(mjd0) - 1.25, context)) return refined;
  // On failure the unrefined series estimate is returned after a beep.
  Beep();
  return mjd0;
}

// Returns the first cycle value k, always ending in .5, for a search starting at startMjd.
double FirstNodeCycle(double startMjd) {
  int day = 1, month = 1, year = 2000;
  double hours = 0;
  MjdToCalendarDate(day, month, year, hours, startMjd);
  const double yearStart = CalendarDateToMjd(1, 1, year, 0);
  // The decimal year less 2000.05; 0.0027378507871321013 is 1/365.25, turning days since 1 January
  // into years.
  const double y = year + (startMjd - yearStart) * 0.0027378507871321013 - 2000.05;
  // Example: 1 January 2000 gives y = -0.05; -0.05 × 13.4223 = -0.67, floor -1, so k = -1.5.
  return std::floor(y * 13.4223) - 0.5;
}

// Returns NaN when the quantity is untracked or the engine fails; that NaN makes
// FindFirstSignChange give up.
double EventQuantitySine(TEventQuantity quantity, int body, double hours, double baseJd,
                         const TObserverRecord& observer, const TTheorySelection& selection, tsuchobjekt& engine) {
  TObserverRecord at = observer;
  at.Mjd = JdToMjd(baseJd + hours / 24);
  UTToLocalTime(at);
  // Each engine.planet call gets its own copy of the selection and record, so the caller's
  // selection and observer stay unchanged.
  TTheorySelection copy = selection;
  TEphemerisResultRecord r;
  // The quantities QuantityHasTrackedSine names, and no other (a test calls
  // every quantity).
  if (!QuantityHasTrackedSine(quantity)) return std::nan("");
  switch (quantity) {
    case TEventQuantity::SunElongationCosine: {
      // The body's and the Sun's apparent longitudes of the instant, as the
      // search compares them: their places are all it needs.
      const tsuchobjekt::TFillScope places(engine, tsuchobjekt::TRecordFill::Places);
      TObserverRecord sunAt = at;
      TTheorySelection sunCopy = selection;
      TEphemerisResultRecord sun;
      if (!engine.planet(copy, body, at, r, 0) || !engine.planet(sunCopy, search_kind::kSun, sunAt, sun, 0))
        return std::nan("");
      // Zero when the two longitudes are equal or 180° apart.
      return SinDeg(r.Position.GeoLongitude - sun.Position.GeoLongitude);
    }
    case TEventQuantity::OrbitLatitudeCosine:
      if (!engine.planet(copy, body, at, r, 0)) return std::nan("");
      // The Moon uses its geocentric latitude, every other body its heliocentric one.
      return SinDeg(body == search_kind::kMoon ? r.Position.GeoLatitude : r.Position.HelioLatitude);
    case TEventQuantity::CentralMeridianCosine:
      if (!engine.planet(copy, body, at, r, 0)) return std::nan("");
      return SinDeg(r.Physical.centralMeridian1);
    default:
      break;
  }
  return std::nan("");
}

// The search starts RefineLeadDays before approx (an MJD) and runs at most 1000 hours; result
// keeps kRefinementFailed on any failure.
bool RefineEventTime(int eventKind, const TObserverRecord& observer, const TTheorySelection& selection, double& result,
                     tsuchobjekt& engine, int body, double approx) {
  result = kRefinementFailed;
  const TEventKindInfo* info = EventKindInfo(eventKind);
  if (info == nullptr || !info->Refined()) return false;
  if (!std::isfinite(approx)) return false;
  const double baseJd = MjdToJd(approx - info->RefineLeadDays);
  double hours = 0;
  auto f = [&](double h) { return EventQuantitySine(info->Quantity, body, h, baseJd, observer, selection, engine); };
  // EventRateBound is divided by 24 to give the per-hour rate that the skip expects.
  if (!FindFirstSignChange(f, 1000, hours, engine.EventRateBound(eventKind, body) / 24)) return false;
  result = JdToMjd(baseJd + hours / 24);
  return true;
}

}  // namespace kvx
