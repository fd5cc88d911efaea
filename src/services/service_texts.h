// Texts of the online-service panels in both languages, kept apart from the fixed text tables
// of the store (which stay as they are). Looked up in the store's current language.
#pragma once

#include <span>
#include <string>

#include "state/texts.h"

namespace services {

// Both tables hold the same keys in the same order.
std::span<const TextEntry> serviceTextsRU();
std::span<const TextEntry> serviceTextsEN();

// The text of `key` in the language of Balance::prefix; the key itself when unknown.
std::string serviceText(const std::string& key);

}  // namespace services
