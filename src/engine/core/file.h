// Whole-file reads shared by the decoders, and whole-file replacement.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file);
// A whole read of a small file of settings or an index: its bytes, or why it was refused.
struct SmallFile {
  std::string bytes;
  std::string error;     // "" when read; else the reason, naming the file
  bool missing = false;  // the file is not there (error says so too)
  bool ok() const { return error.empty(); }
};
// Reads `file` whole when it is a regular file of at most `limit` bytes. Anything else is
// refused with a reason: a FIFO, a device or a folder (never waited on: the file is opened
// without blocking and looked at before a byte is read), or a file larger than the limit
// (also one that grows past it while read).
SmallFile readSmallFile(const std::filesystem::path& file, std::uint64_t limit);

// How far a replacement goes to survive a power failure.
enum class Durability {
  Synced,  // flushed to disk, the rename too: the new contents survive a power failure
  // Renamed without flushing: a killed process leaves the old or the new contents, a power
  // failure may leave neither. For files whose contents are checked when read (a cache with
  // hashes), where a flush per file costs milliseconds and buys nothing.
  Unsynced,
};
// Replaces the file's contents in one step: a temporary file beside it is written (and, when
// Synced, flushed to disk) and renamed over it, so the file holds its old or its new contents,
// never a part. Returns "" on success, else what failed (the old contents are then kept).
std::string replaceFile(const std::filesystem::path& file, std::string_view bytes,
                        Durability durability = Durability::Synced);
// Removes what a replacement killed mid-write leaves beside `file`: the temporary files
// "<name>.tmp<pid>" of processes that no longer run (and of this one, which is not writing
// when it calls this). Another process's write in progress is left alone. Returns how many
// files were removed.
int removeStaleTemporaries(const std::filesystem::path& file);

}  // namespace eng
