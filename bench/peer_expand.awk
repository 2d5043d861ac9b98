# The expansion written as a plain awk program, the way a user would who
# had no talven: every record cut into its eleven fields, the same
# card-image columns and codes, one line per observation, CR LF line ends.
# It relies on what the benchmark files hold (digits in columns 1-13, whole
# numbers in the wind speed and temperature columns) and checks nothing.
# Run: mawk -f peer_expand.awk IN > OUT
function cover(text) {
  if (text == "  ") return " "
  if (text == "10") return "-"
  return substr(text, 2, 1)
}

function number(text) {
  gsub(/ /, "", text)
  return text + 0
}

function windCode(text,    speed) {
  if (text == "   ") return "  "
  speed = number(text)
  if (speed <= 99) return substr(text, 2, 2)
  if (speed <= 199) return substr("}JKLMNOPQR", int((speed - 100) / 10) + 1, 1) substr(text, 3, 1)
  return " " substr(text, 3, 1)
}

function temperatureCode(text,    tail) {
  if (text == "   ") return "   "
  if (number(text) >= 0) return text
  tail = substr(text, 2, 2)
  if (substr(tail, 1, 1) == "-") tail = "0" substr(tail, 2, 1)
  return "-" tail
}

function opaqueCode(opaque, total, ceiling) {
  if (opaque != "  ") return cover(opaque)
  if (total != "  ") return cover(total)
  if (ceiling == "   ") return " "
  if (ceiling == "---") return "0"
  return ceiling < "070" ? "7" : "0"
}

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
  printf "%05d%02d%02d%02d%02d%s%22s%s%s%4s%s%6s%s%22s%s\r\n", station, year, month, day, hour,
         ceiling, "", direction, windCode(speed), "", temperatureCode(temperature), "",
         cover(total), "", opaqueCode(opaque, total, ceiling)
}
