/*
 * Formats finished turns as JSON text and appends them to a file, one flushed line each.
 */
#include "session/record_writer.h"

namespace session {

RecordWriter::RecordWriter(const std::string& path)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {}

std::string recordFields(const GameLogic::TurnRecord& r) {
  std::string line = "{\"turn\":" + std::to_string(r.turn) + ",\"seat\":" + std::to_string(r.seat) +
                     ",\"token\":" + std::to_string(r.token) + ",\"die\":" + std::to_string(r.die) +
                     ",\"from\":" + std::to_string(r.from) + ",\"to\":" + std::to_string(r.to) +
                     ",\"positions\":[";
  // The comma precedes each position but the first, so eight values get seven commas.
  for (int i = 0; i < 8; ++i) line += (i ? "," : "") + std::to_string(r.positions[i]);
  line += "]";
  // Winner 0 means nobody has won, and the field is left out.
  if (r.winner) line += ",\"winner\":" + std::to_string(r.winner);
  return line;
}

bool RecordWriter::write(const GameLogic::TurnRecord& r) {
  out_ << recordFields(r) << "}\n";
  out_.flush();
  return ok();
}

}  // namespace session
