// The cipher of the settings file and of typed game passwords: text as UTF-16LE bytes,
// DES-CBC with PKCS#7 padding, standard Base64 with "=" padding and no line breaks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CrpData {
 public:
  using Block = std::array<std::uint8_t, 8>;

  // Key and initialisation vector. Built-in defaults, replaced by the configuration file's
  // [cipher] key and iv; the environment variables VELMORA_SETTINGS_KEY and
  // VELMORA_SETTINGS_IV (16 hexadecimal digits each) replace both. A file written with one pair
  // cannot be read with another. Never logged.
  static Block key;
  static Block iv;
  static const Block kDefaultKey;
  static const Block kDefaultIv;

  // Base64 text of the UTF-8 text `s` enciphered.
  static std::string encrypt(std::string_view s);
  // The plain text (UTF-8) of a Base64 cipher text; "" when `s` is not valid Base64, does not
  // decipher (wrong key or padding), is not whole UTF-16 code units, or holds a code unit
  // above 128.
  static std::string decrypt(std::string_view s);

  // Reads the environment settings again (tests; normally done once on first use). The
  // configuration file's values, when given, stand in for the built-in ones; the
  // environment still overrides them.
  static void loadSettings(const Block& keyFallback = kDefaultKey,
                           const Block& ivFallback = kDefaultIv);
  // 16 hexadecimal digits as a block; nothing when the text is anything else.
  static std::optional<Block> parseBlock(std::string_view text);
  // Back to the start of the process: the built-in key and vector under the environment's.
  static void resetForTests() { loadSettings(); }

 private:
  static void ensureSettings();
  static inline bool settingsLoaded_ = false;
};
