// The player's answer to the analytics question, kept in a small key=value file of its own in
// the data folder (never in the fixed settings record), so it survives restarts and the
// question is asked only once.
#pragma once

#include <filesystem>

namespace services {

enum class Consent { Unasked, Granted, Refused };

// The stored answer; Unasked when there is none (or the file cannot be read).
Consent readConsent(const std::filesystem::path& dataFolder);
// Stores the answer (replacing the file atomically); false when it cannot be written.
bool writeConsent(const std::filesystem::path& dataFolder, Consent answer);

// File name inside the data folder.
inline constexpr const char* consentFileName = "services.txt";

}  // namespace services
