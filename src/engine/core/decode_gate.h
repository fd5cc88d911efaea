// The checks a picture or a sound passes before its decoder allocates anything, shared by
// both: the file's size against what its decoded size may be, and the decoded size taken
// from the budget of a group of decodes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/decode_limits.h"

namespace eng {

// The file's bytes for a decoder. Refused unread (nothing, and `refusal` says why) when the
// file is larger than `maxBytes`; `kind` ("picture", "sound") names what it was read for.
std::optional<std::vector<std::uint8_t>> readForDecode(const std::filesystem::path& file,
                                                       std::int64_t maxBytes, std::string_view kind,
                                                       std::string* refusal);

// Takes `bytes` from the budget of `limits`; always true without a budget. On false nothing is
// taken and `refusal` says "<what> does not fit into what is left of the budget (N MB)".
bool takeFromBudget(const DecodeLimits& limits, std::int64_t bytes, std::string_view what,
                    std::string* refusal);

// Sets `refusal`, when given, to `text`.
inline void sayRefusal(std::string* refusal, std::string text) {
  if (refusal) *refusal = std::move(text);
}

// A picture or a sound decoded from its file: `T` is Texture or AudioClip, which give the
// largest file they read (maxFileBytes), their kind's name (kKind) and decode().
template <class T>
std::shared_ptr<T> loadDecoded(const std::filesystem::path& file, const DecodeLimits& limits,
                               std::string* refusal) {
  auto bytes = readForDecode(file, T::maxFileBytes(limits), T::kKind, refusal);
  if (!bytes) return nullptr;
  auto decoded = T::decode(*bytes, limits, refusal);
  if (decoded) decoded->name = file.stem().string();
  return decoded;
}

}  // namespace eng
