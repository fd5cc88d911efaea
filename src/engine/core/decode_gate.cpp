/*
 * Holds back a decode that would take too much memory: the file's size is held against a limit
 * before it is read, and the decoded size is taken from a budget that several decodes may share.
 */
#include "engine/core/decode_gate.h"

#include <new>
#include <system_error>

#include "engine/core/file.h"

namespace eng {

std::optional<std::vector<std::uint8_t>> readForDecode(const std::filesystem::path& file,
                                                       std::int64_t maxBytes, std::string_view kind,
                                                       std::string* refusal) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // A size that cannot be had is no refusal yet: the read below is still tried, and its failure is
  // what gets reported.
  if (!ec && std::int64_t(size) > maxBytes) {
    sayRefusal(refusal, "file of " + std::to_string(size >> 20) + " MB is too large for a " +
                            std::string(kind));
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = readFile(file);
  } catch (const std::bad_alloc&) {
    sayRefusal(refusal, "out of memory");
    return std::nullopt;
  }
  if (!bytes) sayRefusal(refusal, "cannot be read");
  return bytes;
}

bool takeFromBudget(const DecodeLimits& limits, std::int64_t bytes, std::string_view what,
                    std::string* refusal) {
  if (!limits.budget || limits.budget->take(bytes)) return true;
  // The amount left is rounded down to whole megabytes: 1.5 MB left reads as 1 MB.
  sayRefusal(refusal, std::string(what) + (what.empty() ? "" : " ") +
                          "does not fit into what is left of the budget (" +
                          std::to_string(limits.budget->left() >> 20) + " MB)");
  return false;
}

}  // namespace eng
