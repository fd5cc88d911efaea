/*
 * Encrypts and decrypts text with DES in CBC mode. encrypt turns UTF-8 into UTF-16LE, pads it to
 * whole 8-byte blocks, enciphers it and writes Base64; decrypt takes the same steps backwards and
 * returns an empty string as soon as one fails. Both share the static key and vector, loaded on
 * first use unless loadSettings has run before. decrypt accepts characters up to U+0080 only, a
 * narrower range than encrypt takes.
 */
#include "state/crp_data.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/log.h"

const CrpData::Block CrpData::kDefaultKey = {0x56, 0x6C, 0x6D, 0x72, 0x61, 0x33, 0x30, 0x38};
const CrpData::Block CrpData::kDefaultIv = {0x51, 0x72, 0x76, 0x6C, 0x2E, 0x74, 0x62, 0x31};
CrpData::Block CrpData::key = CrpData::kDefaultKey;
CrpData::Block CrpData::iv = CrpData::kDefaultIv;

namespace {

std::optional<CrpData::Block> parseHexBlock(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  CrpData::Block out{};
  for (size_t i = 0; i < 16; ++i) {
    const char c = text[i];
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return std::nullopt;
    // Two digits make one byte, high half first: "A3" gives 0x0A, then 0x0A << 4 | 3 = 0xA3.
    out[i / 2] = static_cast<std::uint8_t>(out[i / 2] << 4 | v);
  }
  return out;
}

// The setting from the environment, or the built-in default. The value itself is never logged.
CrpData::Block blockSetting(const char* name, const CrpData::Block& fallback) {
  const char* raw = std::getenv(name);
  if (!raw || !*raw) return fallback;
  if (auto parsed = parseHexBlock(raw)) return *parsed;
  eng::log(std::string(name) + " is not 16 hexadecimal digits; it is ignored");
  return fallback;
}

// Appends one code point, low byte first. Above U+FFFF it becomes a surrogate pair: U+1F600 less
// 0x10000 is 0xF600, giving 0xD83D and 0xDE00. The caller must pass a valid code point.
void appendUtf16(std::vector<std::uint8_t>& out, std::uint32_t cp) {
  auto unit = [&](std::uint32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

// UTF-8 to UTF-16LE bytes; a malformed sequence becomes U+FFFD.
std::vector<std::uint8_t> utf16le(std::string_view s) {
  std::vector<std::uint8_t> out;
  out.reserve(s.size() * 2);
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a byte that cannot start a sequence, such
    // as a stray continuation byte.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    std::uint32_t cp = len == 1 ? b0 : len == 2 ? b0 & 0x1F : len == 3 ? b0 & 0x0F : b0 & 0x07;
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b >> 6) != 2) ok = false;
      cp = cp << 6 | (b & 0x3F);
    }
    if (ok) {
      // Smallest code point allowed for each length, which refuses overlong forms: C0 80 decodes
      // to 0, below 0x80. Surrogates and values above U+10FFFF are refused too.
      const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      appendUtf16(out, cp);
      i += len;
    } else {
      appendUtf16(out, 0xFFFD);
      // Only one byte is skipped, so reading resumes at the next good character. A cut-off E2 82
      // therefore yields two U+FFFD.
      ++i;
    }
  }
  return out;
}

// Works in place. The size must be a multiple of 8, which encrypt ensures by padding and decrypt
// by a check.
void desCbc(bool encrypt, std::vector<std::uint8_t>& data) {
  des_ctx ctx;
  des_set_key(&ctx, CrpData::key.data());  // weak keys are still usable keys here
  // CBC overwrites the vector as it goes; the copy lets each call start from the same one.
  CrpData::Block vector = CrpData::iv;
  if (encrypt)
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE,
                vector.data(), data.size(), data.data(), data.data());
  else
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE,
                vector.data(), data.size(), data.data(), data.data());
}

}  // namespace

// The same parser as for the environment, so both sources accept the same form.
std::optional<CrpData::Block> CrpData::parseBlock(std::string_view text) {
  return parseHexBlock(text);
}

void CrpData::loadSettings(const Block& keyFallback, const Block& ivFallback) {
  key = blockSetting("VELMORA_SETTINGS_KEY", keyFallback);
  iv = blockSetting("VELMORA_SETTINGS_IV", ivFallback);
  // Keeps ensureSettings from loading again and replacing the given fallbacks.
  settingsLoaded_ = true;
}

void CrpData::ensureSettings() {
  if (!settingsLoaded_) loadSettings();
}

std::string CrpData::encrypt(std::string_view s) {
  ensureSettings();
  std::vector<std::uint8_t> data = utf16le(s);
  // PKCS#7: always 1 to 8 bytes, each holding the count.
  const size_t pad = DES_BLOCK_SIZE - data.size() % DES_BLOCK_SIZE;
  // "ab" is 4 bytes and gets 4 more; "abcd" is 8 and gets a full extra block, so the last byte is
  // a count in every case.
  data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
  desCbc(true, data);
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(out.data(), data.size(), data.data());
  return out;
}

std::string CrpData::decrypt(std::string_view s) {
  ensureSettings();
  std::vector<std::uint8_t> data(BASE64_DECODE_LENGTH(s.size()) + 1);
  base64_decode_ctx b64;
  base64_decode_init(&b64);
  size_t length = data.size();
  if (!base64_decode_update(&b64, &length, data.data(), s.size(), s.data()) ||
      !base64_decode_final(&b64))
    return "";
  // Cuts the buffer, sized for the longest possible result, to the bytes actually decoded.
  data.resize(length);
  if (data.empty() || data.size() % DES_BLOCK_SIZE != 0) return "";
  desCbc(false, data);
  const std::uint8_t pad = data.back();
  if (pad < 1 || pad > DES_BLOCK_SIZE) return "";
  // The data holds at least one block and pad is at most 8, so the start index cannot go below
  // zero.
  for (size_t i = data.size() - pad; i < data.size(); ++i)
    if (data[i] != pad) return "";
  data.resize(data.size() - pad);
  if (data.size() % 2 != 0) return "";
  std::string out;
  out.reserve(data.size() / 2);
  for (size_t i = 0; i < data.size(); i += 2) {
    // Low byte first: 41 00 gives 0x41, "A".
    const unsigned unit = data[i] | data[i + 1] << 8;
    if (unit > 128) return "";
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else {  // U+0080 in UTF-8
      out.push_back(static_cast<char>(0xC2));
      out.push_back(static_cast<char>(0x80));
    }
  }
  return out;
}
