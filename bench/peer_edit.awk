# The completeness report written as a plain awk program, the way a user
# would who had no talven: every record cut into its eleven fields, the
# same header, one line per missing field in the same order, the same
# closing note, and the same line ends as the report on talven's screen.
# Run: mawk -f peer_edit.awk IN > OUT
function report(message) {
  printf "\r\n  %05d %02d %02d %02d %02d %s", station, year, month, day, hour, message
}

BEGIN { printf "\r\n   STN  YR MO DA HR" }

{
  station = substr($0, 1, 5) + 0
  year = substr($0, 6, 2) + 0
  month = substr($0, 8, 2) + 0
  day = substr($0, 10, 2) + 0
  hour = substr($0, 12, 2) + 0
  ceiling = substr($0, 14, 3)
  direction = substr($0, 17, 2)
  speed = substr($0, 19, 3)
  temperature = substr($0, 22, 3)
  total = substr($0, 25, 2)
  opaque = substr($0, 27, 2)
  if (ceiling == "   ") report("  CEILING HEIGHT MISSING    ")
  if (direction == "  ") report("  WIND DIRECTION MISSING    ")
  if (speed == "   ") report("  WIND SPEED MISSING        ")
  if (temperature == "   ") report("  TEMPERATURE MISSING       ")
  if (opaque == "  ") {
    if (ceiling == "   " && total == "  ") {
      report("  OPAQUE CLOUD COVER MISSING")
    } else {
      report(" *OPAQUE CLOUD COVER MISSING")
      noteDue = 1
    }
  }
}

END {
  if (noteDue) printf "\r\n\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION"
  printf "\r\n"
}
