// One preview of the server list or of a server's catalogue: downloaded, then decoded on the
// engine's decode pool at about the size it is shown, within the list's budget.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/decode_limits.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/texture.h"

namespace catalog {

// Asks the decode pool for a preview's picture at about the size previews are shown, taken from
// the list's budget.
std::shared_ptr<eng::PendingTexture> decodePreview(
    std::vector<std::uint8_t> bytes, std::string file,
    const std::shared_ptr<eng::DecodeBudget>& budget);

// `keep` receives the downloaded bytes (the copy kept for visits without the server); `done`
// receives the picture, or nullptr when it could not be had: the entry (`entry`, "the game" or
// "the server", for the log) is then shown without one.
eng::Routine downloadPreview(std::string url, std::string file, std::string entry,
                             std::shared_ptr<eng::DecodeBudget> budget,
                             std::function<void(const std::vector<std::uint8_t>&)> keep,
                             std::function<void(eng::TexturePtr)> done);

}  // namespace catalog
