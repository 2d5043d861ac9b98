// The fill itself, in passes over the input that hold nothing per record:
//
//   1. without --station, the station with the most records (the core's
//      rule);
//   2. the station's records placed on the hour table: for each hour the
//      line of the record to keep (the most valid fields, the first on a
//      tie), and talven-check's flags of the hour's first record, from
//      which the before figures come;
//   3. the records left out, their log rows in input order, and the marks
//      of the records read after a later one;
//   4. hour by hour through the period, each kept record read again by its
//      offset, repaired, an absent hour given a record, single missing
//      values filled (with --fill short, two-hour gaps too), OUTPUT's
//      line and the hour's log rows written.
#pragma once

#include <cstdint>
#include <string>

#include "companion/block_relay.h"
#include "companion/input_passes.h"
#include "companion/output_file.h"
#include "fill/field_repair.h"
#include "fill/fill_options.h"
#include "fill/fill_report.h"
#include "fill/hour_table.h"

namespace talven::fill {

struct DonorSet;

struct FillWork {
  const FillOptions* options = nullptr;
  const companion::PassInput* input = nullptr;  // its data's end found
  RepairTables* tables = nullptr;
  HourTable* table = nullptr;  // zeroed
  companion::OutputFile* output = nullptr;
  companion::OutputFile* log = nullptr;
  companion::BlockRelay* inputDigest = nullptr;  // takes every byte of the input in the first pass
  DonorSet* donors = nullptr;                    // --from: the hours still missing come from them
  FillReport report;
  std::int64_t keptRecords = 0;  // records written, one an hour of the period
};

// False, with the system's words, when the input cannot be read.
bool fillFile(FillWork& work, std::string& reason);

// fillFile in its two halves, for a run that reads its donors between
// them: passes 1 and 2, which give the station and the period, and passes
// 3 and 4, which write.
bool placeInput(FillWork& work, std::string& reason);
bool writeFilled(FillWork& work, std::string& reason);

// A donor's records placed as passes 1 and 2 place the input's, its
// station by the same rule, those of the true hours from `periodFirst` to
// `periodLast` in either reading of its hours; its report gets its station
// and its reading of hours. An hour's record is judged only when the hour
// has another one: no figure is made of a donor.
bool placeDonor(FillWork& donor, int periodFirst, int periodLast, std::string& reason);

}  // namespace talven::fill
