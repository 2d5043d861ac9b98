// Micro-benchmarks of the work done for every record: cutting an input line
// into a SurfaceRecord by the field rules and laying it out again as its
// record columns; and the short path: taking whole lines from a 1,024-byte
// block, and coding and laying out a card straight from a line's columns.
//
// The records are a small fixed mix of the kinds the real files hold
// (complete, right-aligned, missing fields, gale winds, single-digit
// negative temperatures, "10" covers, "---" ceilings), cycled so that the
// branches are not all taken the same way.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string_view>

#include "core/card_codec.h"
#include "core/card_image.h"
#include "core/surface_record.h"
#include "transport/line_reader.h"

namespace {

// clang-format off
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
// clang-format on

void cutSurfaceRecord(benchmark::State& state) {
  std::size_t index = 0;
  talven::SurfaceRecord record;
  for (auto _ : state) {
    benchmark::DoNotOptimize(talven::cutSurfaceRecord(sampleLines[index], record));
    benchmark::DoNotOptimize(record);
    index = (index + 1) % sampleLines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cutSurfaceRecord);

void layOutRecord(benchmark::State& state) {
  std::array<talven::SurfaceRecord, sampleLines.size()> records;
  for (std::size_t index = 0; index < sampleLines.size(); ++index) {
    talven::cutSurfaceRecord(sampleLines[index], records[index]);
  }
  talven::RecordColumns columns;
  std::size_t index = 0;
  for (auto _ : state) {
    talven::layOutRecord(records[index], columns.data());
    benchmark::DoNotOptimize(columns);
    index = (index + 1) % records.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(layOutRecord);

// A block of whole sample lines (the short last one made whole), CR LF
// ended, taken line by line until it holds no whole line more.
void takeWholeLines(benchmark::State& state) {
  std::array<char, talven::fileBlockSize> block;
  talven::LineSource reader;
  talven::startLineSource(reader, talven::platform::noHandle, block, block);
  int length = 0;
  for (std::size_t index = 0; length + 30 <= talven::fileBlockSize; ++index) {
    std::string_view line = sampleLines[index % sampleLines.size()];
    std::memset(block.data() + length, ' ', 28);
    std::memcpy(block.data() + length, line.data(), line.size());
    std::memcpy(block.data() + length + 28, "\r\n", 2);
    length += 30;
  }
  reader.end = block.data() + length;
  long lines = 0;
  for (auto _ : state) {
    reader.next = block.data();
    while (const char* columns = talven::takeWholeLine(reader, 28)) {
      benchmark::DoNotOptimize(columns);
      ++lines;
    }
  }
  state.SetItemsProcessed(lines);
}
BENCHMARK(takeWholeLines);

// What the expansion does for a record once it is taken: its codes, then
// its card laid out from its own columns.
void cardOfRecordColumns(benchmark::State& state) {
  std::array<talven::RecordColumns, sampleLines.size()> lines;
  for (std::size_t index = 0; index < sampleLines.size(); ++index) {
    lines[index].fill(' ');
    std::memcpy(lines[index].data(), sampleLines[index].data(), sampleLines[index].size());
  }
  std::array<char, talven::cardImageWidth> card;
  std::size_t index = 0;
  for (auto _ : state) {
    const char* columns = lines[index].data();
    talven::CardCodes codes;
    benchmark::DoNotOptimize(talven::encodeCardCodes(columns, codes));
    talven::placeCardColumns(card.data(), columns, codes);
    benchmark::DoNotOptimize(card);
    index = (index + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cardOfRecordColumns);

}  // namespace

BENCHMARK_MAIN();
