// Micro-benchmarks of the work done for every record: cutting an input line
// into a SurfaceRecord, expanding it into its card-image line, and laying
// out one line of the completeness report.
//
// The records are a small fixed mix of the kinds the real files hold
// (complete, right-aligned, missing fields, gale winds, single-digit
// negative temperatures, "10" covers, "---" ceilings), cycled so that the
// branches are not all taken the same way.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "edit/completeness_report.h"
#include "expand/card_image.h"
#include "expand/expansion.h"
#include "records/surface_record.h"

namespace {

constexpr std::array<std::string_view, 8> sampleLines{
    "147328001010010027 12 45 8 4",
    "147328001010105028  5 3810 7",
    "1473280010102---30105 -510  ",
    "1473280010103---31250-15    ",
    "14732800101040693219 -5     ",
    "1473280010105   00  0 32 0 0",
    "147328001010607036   120 9 9",
    "1473280010107",
};

std::array<talven::SurfaceRecord, sampleLines.size()> cutSamples() {
  std::array<talven::SurfaceRecord, sampleLines.size()> records;
  for (std::size_t index = 0; index < sampleLines.size(); ++index) {
    talven::InputLine line{sampleLines[index], 0, talven::FieldSource{"bench", 1, 1}};
    records[index] = talven::cutSurfaceRecord(line);
  }
  return records;
}

void cutSurfaceRecord(benchmark::State& state) {
  std::size_t index = 0;
  for (auto _ : state) {
    talven::InputLine line{sampleLines[index], 0, talven::FieldSource{"bench", 1, 1}};
    benchmark::DoNotOptimize(talven::cutSurfaceRecord(line));
    index = (index + 1) % sampleLines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cutSurfaceRecord);

void expandAndFormatCardImage(benchmark::State& state) {
  const auto samples = cutSamples();
  std::size_t index = 0;
  for (auto _ : state) {
    // expandRecord may fill the record's opaque cover, so it works on a copy.
    talven::SurfaceRecord record = samples[index];
    benchmark::DoNotOptimize(talven::formatCardImage(talven::expandRecord(record)));
    index = (index + 1) % samples.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(expandAndFormatCardImage);

void formatReportLine(benchmark::State& state) {
  const auto samples = cutSamples();
  std::size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        talven::formatReportLine(samples[index], " *OPAQUE CLOUD COVER MISSING"));
    index = (index + 1) % samples.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatReportLine);

}  // namespace

BENCHMARK_MAIN();
