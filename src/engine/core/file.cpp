#include "engine/core/file.h"

#include <fstream>
#include <iterator>

namespace eng {

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

}  // namespace eng
