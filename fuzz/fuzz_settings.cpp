// The settings file: deciphering arbitrary text, applying arbitrary records to the store,
// the round trip of text through the cipher, and a record written from the store reading
// back to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "state/balance.h"
#include "state/crp_data.h"
#include "state/settings_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  Balance::resetForTests();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The line of the file as it is read back: deciphered, then applied.
  settings::loadVar(CrpData::decrypt(text));
  // A record as if it had deciphered.
  settings::loadVar(text);

  // Plain ASCII comes back unchanged from the cipher; other text must not break it.
  bool ascii = true;
  for (unsigned char ch : text) ascii = ascii && ch < 0x80;
  const std::string back = CrpData::decrypt(CrpData::encrypt(text));
  if (ascii && back != text) std::abort();

  // Whatever the record did to the store, saving and reading it back changes nothing.
  const std::string saved = settings::buildRecord();
  settings::loadVar(CrpData::decrypt(CrpData::encrypt(saved)));
  if (settings::buildRecord() != saved) std::abort();
  return 0;
}
