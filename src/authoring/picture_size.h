// The width and height of a JPEG or PNG file, read from its header without decoding it.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>

namespace authoring {

// Nothing when the file is neither a JPEG nor a PNG or its header is cut short.
std::optional<std::pair<int, int>> pictureSize(const std::filesystem::path& file);

}  // namespace authoring
