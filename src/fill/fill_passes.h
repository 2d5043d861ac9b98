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

struct FillWork {
  const FillOptions* options = nullptr;
  const companion::PassInput* input = nullptr;  // its data's end found
  RepairTables* tables = nullptr;
  HourTable* table = nullptr;  // zeroed
  companion::OutputFile* output = nullptr;
  companion::OutputFile* log = nullptr;
  companion::BlockRelay* inputDigest = nullptr;  // takes every byte of the input in the first pass
  FillReport report;
};

// False, with the system's words, when the input cannot be read.
bool fillFile(FillWork& work, std::string& reason);

}  // namespace talven::fill
