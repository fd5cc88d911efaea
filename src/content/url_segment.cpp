/*
 * Checks names byte by byte against a short list of allowed characters; urlSegment() escapes only
 * what safeUrlSegment() accepts and returns nothing for the rest.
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
