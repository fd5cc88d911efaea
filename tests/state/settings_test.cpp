// The settings file: the record, its cipher, the one-line file and the start-up read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "state/balance.h"
#include "state/crp_data.h"
#include "state/load_save_line.h"
#include "state/settings_record.h"
#include "support/fixture.h"

namespace {

using testing_support::HeadlessTest;

// The record has 30 fields split by &, counted from 0: field 17 is the five seats joined by ^,
// field 18 the number of players, field 20 the language, and fields 21 to 29 are empty. Only the
// language differs from the initial settings, as the fixture's device language gives en.
const std::string kInitialRecord =
    "1&1.6&False&False&True&True&True&False&True&True&True&True&True&True&True&True&False&"
    "0^0^1^1^1&3&True&ru&&&&&&&&&";

class SettingsTest : public HeadlessTest {
 protected:
  // The key and vector are assigned after the base SetUp, so the defaults hold whatever the reset
  // left there. The component comes last because the base SetUp resets the engine that holds it.
  void SetUp() override {
    HeadlessTest::SetUp();
    CrpData::key = CrpData::kDefaultKey;
    CrpData::iv = CrpData::kDefaultIv;
    line = &eng::createObject("Loading").addComponent<LoadSaveLine>();
  }
  std::filesystem::path file() const { return dataDir / "vars.tb"; }
  // A missing file reads as an empty string, just like an empty file, so a test that must tell
  // them apart asks exists().
  std::string contents() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
  // Options and seats that differ from every initial value.
  static void changeEverything() {
    Balance::fullPatchPause = 4;
    Balance::optSpeedKubic = 2.25f;
    Balance::optEndStrictly = true;
    Balance::optOnFullPatchHelp = false;
    Balance::optOnTwoPg = true;
    Balance::optCancelSound = true;
    Balance::onSound = false;
    Balance::onAI = {0, 0, 1, 0, 0};
    Balance::numPlayers = 2;
    Balance::optOnEffect = false;
    Balance::prefix = "ru";
  }
  // True when every stored setting holds its initial value (device language English).
  static bool defaultsKept() {
    return Balance::fullPatchPause == 1 && Balance::optSpeedKubic == 1.6f &&
           !Balance::optEndStrictly && Balance::optOnFullPatchHelp && !Balance::optOnTwoPg &&
           Balance::onSound && Balance::onAI == std::vector<int>{0, 0, 1, 1, 1} &&
           Balance::numPlayers == 3 && Balance::optOnEffect && Balance::prefix == "en" &&
           Balance::textGame.at("012_No") == "No";
  }
  LoadSaveLine* line = nullptr;
};

TEST_F(SettingsTest, InitialRecordHasThirtyFields) {
  Balance::prefix = "ru";
  EXPECT_EQ(settings::buildRecord(), kInitialRecord);
  Balance::prefix = "en";
  const std::string en = settings::buildRecord();
  // Twelve characters: one separator, the two letters of field 20 and the nine separators that
  // open fields 21 to 29.
  EXPECT_EQ(en.substr(en.size() - 12), "&en&&&&&&&&&");
}

TEST_F(SettingsTest, FirstRunCreatesAnEmptyFileAndTheFirstSaveFillsIt) {
  settings::saveVar(*line);  // no file yet: dropped
  EXPECT_FALSE(std::filesystem::exists(file()));

  settings::readAtStartup(*line);
  EXPECT_TRUE(logged("not load file"));
  EXPECT_TRUE(logged("create new file "));
  EXPECT_EQ(contents(), "");
  EXPECT_TRUE(defaultsKept());

  changeEverything();
  settings::saveVar(*line);
  EXPECT_TRUE(logged("Сoхранение переменных"));
  const std::string stored = contents();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back(), '\n');
  EXPECT_EQ(stored.find('\n'), stored.size() - 1);
  EXPECT_EQ(CrpData::decrypt(stored.substr(0, stored.size() - 1)), settings::buildRecord());
  // Nothing but the file itself stays in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 1);

  // Back to the initial values, and checked, so that what the second read shows must have come
  // from the file.
  Balance::resetForTests();
  ASSERT_TRUE(defaultsKept());
  settings::readAtStartup(*line);
  EXPECT_TRUE(logged("Загрузка перемнных завершена"));
  EXPECT_EQ(Balance::fullPatchPause, 4);
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, 2.25f);
  EXPECT_TRUE(Balance::optEndStrictly);
  EXPECT_FALSE(Balance::optOnFullPatchHelp);
  EXPECT_TRUE(Balance::optOnTwoPg);
  EXPECT_TRUE(Balance::optCancelSound);
  EXPECT_FALSE(Balance::onSound);
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(Balance::numPlayers, 2);
  EXPECT_FALSE(Balance::optOnEffect);
  EXPECT_EQ(Balance::prefix, "ru");
  EXPECT_EQ(Balance::textGame.at("012_No"), "Нет");
}

TEST_F(SettingsTest, FloatsUseAPointWhateverTheLocale) {
  Balance::optSpeedKubic = 1.6f;
  const std::string record = settings::buildRecord();
  // Six characters cover fields 0 and 1 whole, so 1,6 or a longer form such as 1.60000002 would
  // fail.
  EXPECT_EQ(record.substr(0, 6), "1&1.6&");
  Balance::optSpeedKubic = 3;
  settings::loadVar(record);
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, 1.6f);
}

TEST_F(SettingsTest, RecordsThatAreIgnoredAsAWhole) {
  // The full record has 29 separators for 30 fields, so cutting the last one leaves 29 fields and
  // adding one gives 31.
  const std::string with29 = kInitialRecord.substr(0, kInitialRecord.size() - 1);
  const std::string with31 = kInitialRecord + "&";
  // Replaces one field of a record whose settings differ from the initial ones, so a partly
  // applied record would show. The loop steps over index separators: for index 1, start becomes 2
  // and end 5, and 2.5 is swapped for the new value.
  auto withField = [](int index, const std::string& value) {
    std::string changed =
        "4&2.5&True&True&False&False&False&True&False&False&False&False&"
        "False&False&False&False&True&0^0^1^0^0&2&False&ru&&&&&&&&&";
    size_t start = 0;
    for (int i = 0; i < index; ++i) start = changed.find('&', start) + 1;
    const size_t end = changed.find('&', start);
    return changed.replace(start, end - start, value);
  };
  // Float parsers such as strtof accept nan and inf as well as 0 and -1.5, so those speeds must be
  // refused for their value, not their form. A bad field 19 must also keep fields 0 to 18 from
  // applying.
  const struct {
    const char* what;
    std::string record;
  } cases[] = {
      {"empty", ""},
      {"29 fields", with29},
      {"31 fields", with31},
      {"integer field", withField(0, "x")},
      {"float field", withField(1, "1,6")},
      {"zero speed", withField(1, "0")},
      {"negative speed", withField(1, "-1.5")},
      {"speed not a number", withField(1, "nan")},
      {"infinite speed", withField(1, "inf")},
      {"boolean field", withField(5, "yes")},
      {"four seats", withField(17, "0^0^1^0")},
      {"seat not a number", withField(17, "0^0^a^0^0")},
      {"no players", withField(18, "")},
      {"too many players", withField(18, "7")},
      {"effects field", withField(19, "1")},
  };
  // There is no reset between cases, so each one must leave the defaults in place for the next.
  for (const auto& c : cases) {
    settings::loadVar(c.record);
    EXPECT_TRUE(defaultsKept()) << c.what;
  }
  EXPECT_TRUE(logged("settings record not read"));
  EXPECT_FALSE(logged("Загрузка перемнных завершена"));

  // The same record with readable fields applies, reserved fields ignored.
  settings::loadVar(withField(25, "anything"));
  EXPECT_EQ(Balance::numPlayers, 2);
  EXPECT_EQ(Balance::prefix, "ru");
}

TEST_F(SettingsTest, LanguageFieldOtherThanRuOrEnKeepsTheDeviceLanguage) {
  for (const char* code : {"", "de", "RU"}) {
    std::string record = kInitialRecord;
    // The new text keeps both separators, so the record still has 30 fields and is not refused for
    // its length; the empty code turns &ru& into &&.
    record.replace(record.find("&ru&"), 4, std::string("&") + code + "&");
    settings::loadVar(record);
    EXPECT_EQ(Balance::prefix, "en") << code;
    EXPECT_EQ(Balance::textGame.at("012_No"), "No") << code;
  }
}

TEST_F(SettingsTest, UnreadableFilesKeepTheDefaults) {
  const std::string validRecord = kInitialRecord;
  // Encrypts a valid record under another key and restores the default before the table is built,
  // so the other encrypted cases fail for their content and not for their key.
  CrpData::key = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::string otherKey = CrpData::encrypt(validRecord);
  CrpData::key = CrpData::kDefaultKey;
  // The letter é is code unit 233, above the limit, so its text is rejected though the key is
  // right. The 29 field case cuts the leading 1& and so starts at 1.6.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"garbage", "garbage!!\n"},
      {"not base64", "@@@@####$$$$\n"},
      {"wrong key", otherKey + "\n"},
      {"code unit above 128", CrpData::encrypt("1&é") + "\n"},
      {"29 fields", CrpData::encrypt(validRecord.substr(1 + validRecord.find('&'))) + "\n"},
      {"empty line", "\n"},
  };
  for (const auto& c : cases) {
    write(c.text);
    settings::readAtStartup(*line);
    EXPECT_TRUE(defaultsKept()) << c.what;
  }
}

TEST_F(SettingsTest, UnwritableFolderNeverFailsTheCaller) {
  std::ofstream(dataDir / "blocker") << "a file, not a folder";
  // The data folder's parent is a regular file, so the folder cannot be made, even by root, which
  // ignores permission bits. dataDir itself is unchanged, so TearDown still removes the blocker.
  eng::platform().setDataPath(dataDir / "blocker" / "data");
  settings::readAtStartup(*line);
  EXPECT_TRUE(logged("create file failed"));
  settings::saveVar(*line);
  EXPECT_TRUE(defaultsKept());
}

TEST_F(SettingsTest, FailedWriteKeepsTheSettingsWrittenBefore) {
  line->loadData("vars.tb");
  changeEverything();
  settings::saveVar(*line);
  const std::string before = contents();
  ASSERT_FALSE(before.empty());

  // The temporary file cannot be made: the write fails before touching the file.
  const auto temp = dataDir / ("vars.tb.tmp" + std::to_string(::getpid()));
  // A folder under the temporary name cannot be opened as a file for writing. The name has to
  // match the writer's own scheme, vars.tb.tmp plus the process id, or the write would succeed.
  std::filesystem::create_directory(temp);
  Balance::numPlayers = 4;
  settings::saveVar(*line);
  EXPECT_TRUE(logged("save file failed"));
  EXPECT_EQ(contents(), before);
  EXPECT_FALSE(line->getPause());

  std::filesystem::remove(temp);
  settings::saveVar(*line);
  EXPECT_NE(contents(), before);
}

TEST_F(SettingsTest, StartAfterAKilledWriteRemovesItsTemporaryFile) {
  line->loadData("vars.tb");
  // A child that has ended: its pid names no running process, as a killed writer's does.
  const pid_t gone = ::fork();
  // _exit ends the child without running exit handlers or flushing stdio buffers copied from the
  // test program. The wait that follows reaps it, since a zombie still holds its pid.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const auto stale = dataDir / ("vars.tb.tmp" + std::to_string(gone));
  // This process is running, yet a file with its own pid counts as left over. The parent's pid
  // stands for another live writer, and tmpfile has no number after tmp.
  const auto own = dataDir / ("vars.tb.tmp" + std::to_string(::getpid()));
  const auto running = dataDir / ("vars.tb.tmp" + std::to_string(::getppid()));
  const auto unrelated = dataDir / "vars.tb.tmpfile";
  for (const auto& f : {stale, own, running, unrelated}) std::ofstream(f) << "part of a recor";
  line->loadData("vars.tb");
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(running));  // another process may be writing it now
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  EXPECT_TRUE(logged("removed 2 unfinished write(s) of vars.tb"));
}

TEST_F(SettingsTest, LineFileReadsTheLastLineAndRespectsTheWriteGuard) {
  write("first\nsecond\r\nthird\n");
  EXPECT_EQ(line->loadData("vars.tb"), "third");
  EXPECT_EQ(line->fileRecord, (dataDir / "vars.tb").string());
  write("no line break");
  EXPECT_EQ(line->loadData("vars.tb"), "no line break");
  write("");
  EXPECT_EQ(line->loadData("vars.tb"), "");

  line->saveData("vars.tb", "kept");
  EXPECT_EQ(contents(), "kept\n");
  // With setPausa on, a load gives an empty string though the file holds kept, and a save is
  // dropped.
  line->setPausa = true;
  EXPECT_EQ(line->loadData("vars.tb"), "");
  line->saveData("vars.tb", "dropped");
  EXPECT_EQ(contents(), "kept\n");
  line->setPausa = false;
  // The guard is off again here; this save is dropped because other.tb does not exist.
  line->saveData("other.tb", "dropped");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "other.tb"));
}

TEST_F(SettingsTest, CipherRoundTripsAndRejectsBadInput) {
  // DES works on 8-byte blocks and each character takes two bytes, so 12345678 fills two blocks
  // exactly and gains a whole block of padding: 24 bytes, or 32 base64 characters.
  for (const std::string& plain :
       {std::string(), std::string("a"), std::string("12345678"), kInitialRecord}) {
    const std::string cipher = CrpData::encrypt(plain);
    EXPECT_EQ(cipher.size() % 4, 0u);
    EXPECT_EQ(cipher.find('\n'), std::string::npos);
    EXPECT_EQ(CrpData::decrypt(cipher), plain) << plain;
  }
  // A typed password may hold any text; it is only enciphered.
  EXPECT_FALSE(CrpData::encrypt("пароль").empty());
  // Encrypting accepts this text, but decrypting gives an empty string for code units above 128,
  // such as п at 1087.
  EXPECT_EQ(CrpData::decrypt(CrpData::encrypt("пароль")), "");
  // The text abc gives one block, or 12 base64 characters. Cutting two leaves 10, not a multiple
  // of 4; the first 8 carry 6 bytes and QUJD 3, neither a whole block.
  const std::string good = CrpData::encrypt("abc");
  for (const std::string& bad : {std::string("not base64"), good.substr(0, good.size() - 2),
                                 good.substr(0, 8), std::string("QUJD"), std::string("")})
    EXPECT_EQ(CrpData::decrypt(bad), "") << bad;
}

std::string hex(const CrpData::Block& b) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto byte : b) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

TEST_F(SettingsTest, CipherMatchesOpenSsl) {
  // The record as UTF-16LE bytes, for openssl to encipher on its own.
  std::string utf16;
  for (char c : kInitialRecord) {
    utf16 += c;
    utf16 += '\0';
  }
  const auto input = dataDir / "record.bin";
  std::ofstream(input, std::ios::binary) << utf16;
  // OpenSSL 3 keeps single DES in the legacy provider, and naming one provider stops the default
  // from loading by itself, so both are named. The -A option keeps the base64 on one line.
  const std::string command = "openssl enc -des-cbc -provider legacy -provider default -K " +
                              hex(CrpData::key) + " -iv " + hex(CrpData::iv) + " -base64 -A -in '" +
                              input.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) GTEST_SKIP() << "openssl cannot be started";
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // A missing openssl shows up here and not at popen, because the shell itself starts and then
  // exits with 127.
  if (status != 0 || out.empty()) GTEST_SKIP() << "openssl cannot do DES-CBC here";
  EXPECT_EQ(CrpData::encrypt(kInitialRecord), out);
}

TEST_F(SettingsTest, KeyAndVectorComeFromTheEnvironment) {
  ::setenv("VELMORA_SETTINGS_KEY", "0011223344556677", 1);
  ::setenv("VELMORA_SETTINGS_IV", "not hex", 1);
  // Both variables are cleared right after this call, before the checks, so they do not reach
  // later tests. Each value is judged alone: the key is taken although the vector is refused.
  CrpData::loadSettings();
  ::unsetenv("VELMORA_SETTINGS_KEY");
  ::unsetenv("VELMORA_SETTINGS_IV");
  EXPECT_EQ(CrpData::key, (CrpData::Block{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
  EXPECT_EQ(CrpData::iv, CrpData::kDefaultIv);
  EXPECT_TRUE(logged("VELMORA_SETTINGS_IV is not 16 hexadecimal digits"));
  EXPECT_FALSE(logged("not hex"));
  CrpData::loadSettings();
  EXPECT_EQ(CrpData::key, CrpData::kDefaultKey);
}

}  // namespace

// A language given for one run holds over the record's, and the record keeps its own until
// the player switches.
TEST_F(SettingsTest, RunLanguageHoldsForTheRunAndTheRecordKeepsItsOwn) {
  // The first call marks en as this run's language and the second applies it; loadVar then
  // remembers ru for the record without switching to it.
  settings::setRunLanguage("en");
  Balance::setLanguage("en");
  settings::loadVar(kInitialRecord);  // the record says "ru"
  EXPECT_EQ(Balance::prefix, "en");
  EXPECT_EQ(Balance::textGame.at("012_No"), "No");
  EXPECT_EQ(Balance::numPlayers, 3);  // the rest of the record applies
  EXPECT_NE(settings::buildRecord().find("&ru&"), std::string::npos);

  // Ends the run language: the record now takes the current en, and the next loadVar applies the
  // record's language again.
  settings::playerChoseLanguage();
  EXPECT_NE(settings::buildRecord().find("&en&"), std::string::npos);

  // Without a run language the record's language applies, as before.
  settings::loadVar(kInitialRecord);
  EXPECT_EQ(Balance::prefix, "ru");
}
