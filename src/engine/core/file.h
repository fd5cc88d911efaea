// Whole-file reads shared by the decoders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file);

}  // namespace eng
