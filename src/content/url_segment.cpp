/*
 * Decides which outside names may become part of an address or path, under two rules: a narrow
 * ASCII one for identifiers and a wider one for file names. Each rule has an encoding function
 * that tests the name first and escapes it only if it passes.
 */
#include "content/url_segment.h"

#include "engine/net/http.h"

bool safeUrlSegment(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> urlSegment(std::string_view name) {
  if (!safeUrlSegment(name)) return std::nullopt;
  return eng::net::escape(name);
}

std::optional<std::string> fileNameFault(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxFileNameBytes)
    return "the name is " + std::to_string(name.size()) + " bytes long; a file name has at most " +
           std::to_string(kMaxFileNameBytes);
  if (name.find('/') != std::string_view::npos) return "the name holds \"/\"";
  if (name.find('\\') != std::string_view::npos) return "the name holds \"\\\"";
  if (name.find("..") != std::string_view::npos) return "the name holds \"..\"";
  if (name == ".") return "the name \".\" is the folder itself";
  // Read as unsigned char: where char is signed, the bytes of non-ASCII letters would be negative
  // and count as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "the name holds a control character";
  return std::nullopt;
}

std::optional<std::string> fileSegment(std::string_view name) {
  // A value here is the reason for refusal, so a filled optional means no segment.
  if (fileNameFault(name)) return std::nullopt;
  return eng::net::escape(name);
}
