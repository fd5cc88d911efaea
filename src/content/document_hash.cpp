#include "content/document_hash.h"

#include <nettle/sha2.h>

namespace content {

std::optional<DocumentHash> documentHash(const FolderSource& source) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  bool any = false;
  for (const char* lang : {"ru", "en"}) {
    const std::optional<std::string> text = source.text(std::string("game_xml_") + lang + ".xml");
    // Each document is framed by its language and length, so that moving bytes from one
    // document to the other changes the hash.
    const std::string head =
        std::string(lang) + ":" + std::to_string(text ? text->size() : 0) + ":";
    sha256_update(&ctx, head.size(), reinterpret_cast<const uint8_t*>(head.data()));
    if (text) {
      any = true;
      sha256_update(&ctx, text->size(), reinterpret_cast<const uint8_t*>(text->data()));
    }
  }
  if (!any) return std::nullopt;
  DocumentHash h{};
  sha256_digest(&ctx, h.size(), h.data());
  return h;
}

std::string hexOf(const DocumentHash& h) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : h) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

}  // namespace content
