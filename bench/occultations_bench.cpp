// Occultations by the Moon: a year of stars for one place against the large
// catalogue (all stars, limit 10.00) with the internal Moon series and with
// ELP-2000/82, a year of planets, the dialog's name search over the large
// catalogue (one keystroke) and writing 1,000 events into the sheet.
// Occultations of stars by the planets and an asteroid: one year with all
// bodies (occultations and conjunctions only) and one body for ten years,
// against the large catalogue, limit 10.00; the internal series and VSOP87 D.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/observer_record.h"
#include "core/table_config.h"
#include "eclipses/lunar_occultation.h"
#include "eclipses/occultation_output.h"
#include "eclipses/planet_occultation.h"
#include "eclipses/planet_star_occultation.h"
#include "engine/table_sink.h"
#include "platform/paths.h"
#include "workbook/workbook.h"
#include "theories/theory_libraries.h"

namespace kvx {
namespace {

// DeltaTSeconds is fixed at 69 before UTToLocalTime is called. Mjd is the Julian date minus
// 2400000.5; for example, JD 2461041.5 gives MJD 61041.
TObserverRecord At(double jd) {
  TObserverRecord r;
  r.Longitude = -13.4;
  r.Latitude = 52.5;
  r.DeltaTSeconds = 69;
  r.Mjd = jd - 2400000.5;
  UTToLocalTime(r);
  return r;
}

// One flag fills both selection bytes: both zero for the internal series, both one when elp is
// set.
TSearchContext Context(bool elp) {
  TSearchContext c;
  c.Selection.bytes[0] = elp ? 1 : 0;
  c.Selection.bytes[1] = elp ? 1 : 0;
  return c;
}

// The large catalogue is loaded on the first call only, from the shipped data folder with index 2,
// and shared afterwards. A null pointer from the loader makes every benchmark that uses the
// catalogue skip with an error.
std::shared_ptr<const TStarCatalogue> Large() {
  static std::shared_ptr<const TStarCatalogue> catalogue = [] {
    std::int32_t selected = -1;
    return LoadStarCatalogue(ShippedDataFolder(), 2, selected).Catalogue;
  }();
  return catalogue;
}

// The benchmark skips when the catalogue is missing, or, for elp, the ELP library. Each iteration
// builds a new search over the shared catalogue with limiting magnitude 10. The later instant, JD
// 2461406.5, is passed before the start, 365 days earlier. The counter reports the event count of
// the last iteration.
void StarYear(benchmark::State& state, bool elp) {
  if (!Large()) {
    state.SkipWithError("OCCINP95.DAT not found");
    return;
  }
  if (elp) {
    static const TLibraryAvailability available = OpenTheoryLibraries(DefaultTheoryLibraryFolders());
    if (available.Elp2000 == 0) {
      state.SkipWithError("theory libraries not found");
      return;
    }
  }
  TLunarOccultationOptions options;
  options.LimitingMagnitude = 10.f;
  std::size_t events = 0;
  for (auto _ : state) {
    tsternbedeckung search(Large());
    search.rechnen(Context(elp), At(2461406.5), At(2461041.5), options);
    events = search.ergebnisse.Count();
  }
  state.counters["events"] = static_cast<double>(events);
}
void BM_LunarOccultationsOfStarsOneYear(benchmark::State& state) { StarYear(state, false); }
BENCHMARK(BM_LunarOccultationsOfStarsOneYear)->Unit(benchmark::kMillisecond);
void BM_LunarOccultationsOfStarsOneYearElp(benchmark::State& state) { StarYear(state, true); }
BENCHMARK(BM_LunarOccultationsOfStarsOneYearElp)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fixed two-body elements named Vesta. Their epoch, JD 2461041.5, is the same instant every
// planet-star run starts from.
TAsteroidElements Vesta() {
  TAsteroidElements e;
  e.Name = "Vesta";
  e.SemiMajorAxis = 2.3615;
  e.Eccentricity = 0.0894;
  e.Inclination = 7.142;
  e.Node = 103.81;
  e.Perihelion = 151.2;
  e.MeanAnomaly = 20.0;
  e.Epoch = 2461041.5;
  e.Equinox = 2000;
  return e;
}

// Three flags choose the run. vsop checks the library and puts VSOP87 D in the first selection
// byte. conjunctions sets ConjunctionsOnly. tenYears replaces the all-ones mask of nine bodies
// with one where only the fourth entry is set, and moves the end from 365 to 3,652 days after the
// start.
void PlanetStars(benchmark::State& state, bool vsop, bool conjunctions, bool tenYears) {
  if (!Large()) {
    state.SkipWithError("OCCINP95.DAT not found");
    return;
  }
  TSearchContext context = Context(false);
  if (vsop) {
    static const TLibraryAvailability available = OpenTheoryLibraries(DefaultTheoryLibraryFolders());
    if (available.Vsop87D == 0) {
      state.SkipWithError("theory libraries not found");
      return;
    }
    context.Selection.bytes[0] = kPlanetTheoryVsop87D;
  }
  TPlanetStarOptions options;
  options.LimitingMagnitude = 10.f;
  options.ConjunctionsOnly = conjunctions ? 1 : 0;
  options.Bodies = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (tenYears) options.Bodies = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  options.AsteroidDiameter = 500;
  const TObserverRecord start = At(2461041.5), end = At(tenYears ? 2464693.5 : 2461406.5);
  std::size_t events = 0;
  // Each iteration builds a new search from the context, a default config, the start and the
  // catalogue. It then runs with end passed before start, as the call takes them. The counter
  // keeps the count of the last iteration.
  for (auto _ : state) {
    tsternbedeckungpl search(context, TTableConfigRecord{}, start, Large());
    RunPlanetStarOccultations(search, options, Vesta(), false, end, start);
    events = search.ergebnisse.Count();
  }
  state.counters["events"] = static_cast<double>(events);
}
// These four wrappers only fix the three flags of PlanetStars. Each is limited to a single
// iteration.
void BM_PlanetStarOccultationsAllBodiesOneYear(benchmark::State& state) { PlanetStars(state, false, false, false); }
BENCHMARK(BM_PlanetStarOccultationsAllBodiesOneYear)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PlanetStarConjunctionsAllBodiesOneYear(benchmark::State& state) { PlanetStars(state, false, true, false); }
BENCHMARK(BM_PlanetStarConjunctionsAllBodiesOneYear)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PlanetStarOccultationsJupiterTenYears(benchmark::State& state) { PlanetStars(state, false, false, true); }
BENCHMARK(BM_PlanetStarOccultationsJupiterTenYears)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PlanetStarOccultationsAllBodiesOneYearVsop(benchmark::State& state) { PlanetStars(state, true, false, false); }
BENCHMARK(BM_PlanetStarOccultationsAllBodiesOneYearVsop)->Unit(benchmark::kMillisecond)->Iterations(1);

// No catalogue is needed here. Each iteration builds a planet search at the start instant and runs
// it with the instant 365 days later passed first.
void BM_LunarOccultationsOfPlanetsOneYear(benchmark::State& state) {
  for (auto _ : state) {
    tplanetbedeckung search(Context(false), TTableConfigRecord{}, At(2461041.5));
    search.rechnen(At(2461406.5), At(2461041.5));
    benchmark::DoNotOptimize(search.ergebnisse.Count());
  }
}
BENCHMARK(BM_LunarOccultationsOfPlanetsOneYear)->Unit(benchmark::kMillisecond);

// Each iteration searches the whole large catalogue for the text "zz9" with limit 10, the single
// keystroke the header names.
void BM_StarNameSearchLargeCatalogue(benchmark::State& state) {
  if (!Large()) {
    state.SkipWithError("OCCINP95.DAT not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(FindStarByName(*Large(), "zz9", 10.f));
}
BENCHMARK(BM_StarNameSearchLargeCatalogue)->Unit(benchmark::kMillisecond);

// The list holds 1,000 made-up results, each 0.37 days after the previous one, from 61000 up to
// 61369.63. Second contact comes 0.04 days after the first, and all share one name and Magnitude
// 550. The list is built once; each iteration writes it into a new TSheet.
void BM_Write1000OccultationsToSheet(benchmark::State& state) {
  TOccultationResultList list;
  for (int k = 0; k < 1000; ++k) {
    auto row = std::make_unique<tergebnisdatensatz>();
    row->Contact1Time = 61000.0 + k * 0.37;
    row->Contact2Time = row->Contact1Time + 0.04;
    row->Magnitude = 550;
    row->ObjectName = "SAO 12345";
    list.Add(std::move(row));
  }
  TTableConfigRecord config;
  for (auto _ : state) {
    TSheet sheet;
    TSheetSink sink(sheet);
    WriteOccultationTable(sink, config, At(2461041.5), list, TOccultationTableKind{});
    benchmark::DoNotOptimize(sheet.Cell(2, 1));
  }
}
BENCHMARK(BM_Write1000OccultationsToSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvx
