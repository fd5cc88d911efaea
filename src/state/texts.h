// The interface texts of both languages as ordered tables of key and value.
#pragma once

#include <span>
#include <string_view>

struct TextEntry {
  std::string_view key;
  std::string_view value;
};

// Both tables hold the same keys in the same (ascending) order.
std::span<const TextEntry> textsRU();
std::span<const TextEntry> textsEN();
