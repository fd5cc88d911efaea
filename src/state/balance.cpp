/*
 * Brings the process-wide store to a known state at three depths: once per run, before each game,
 * and completely for tests. One macro list of the writable fields drives both the snapshot of
 * initial values and its restoration, so a field added to the store but not to the list would
 * carry its value from one test into the next. The snapshot is taken during static initialisation,
 * before init picks the seats and language. The test reset then restores it and runs init again,
 * so both paths end in the same setup code.
 */
#include "state/balance.h"

#include <clocale>
#include <locale>

#include "engine/core/engine.h"
#include "state/settings_record.h"

namespace {

// Every writable field of the store, for the test-only reset.
#define BALANCE_WRITABLE_FIELDS(F) \
  F(framrate)                      \
  F(onFps)                         \
  F(nVer)                          \
  F(onGoogle)                      \
  F(onLocal)                       \
  F(testMode)                      \
  F(onPause)                       \
  F(blokSelect)                    \
  F(blokSelectWWW)                 \
  F(blokServerWWW)                 \
  F(quizList)                      \
  F(imagesDict)                    \
  F(soundDict)                     \
  F(generalList)                   \
  F(mySound)                       \
  F(numpoints)                     \
  F(numpointsEnd)                  \
  F(mapSprite)                     \
  F(previewSprite)                 \
  F(transformSprite)               \
  F(transformGameGeneral)          \
  F(structure)                     \
  F(eventsmove)                    \
  F(eventsmedia)                   \
  F(pointpos)                      \
  F(sizezone)                      \
  F(infotype)                      \
  F(typemove)                      \
  F(nummove)                       \
  F(carousel)                      \
  F(quiztype)                      \
  F(quizresult)                    \
  F(onQuiz)                        \
  F(currentQuest)                  \
  F(qGroup_1)                      \
  F(qGroup_2)                      \
  F(qGroup_3)                      \
  F(qGroup_4)                      \
  F(qGroup_5)                      \
  F(qGroup_6)                      \
  F(qGroup_7)                      \
  F(qGroup_8)                      \
  F(qGroup_9)                      \
  F(qGroup_10)                     \
  F(qGroup_11)                     \
  F(qGroup_12)                     \
  F(qGroup_13)                     \
  F(qGroup_14)                     \
  F(qGroup_15)                     \
  F(quizEasyGroupAI)               \
  F(onZoom)                        \
  F(currentPg)                     \
  F(onCheck)                       \
  F(onSelectXML)                   \
  F(falseLoadWWW)                  \
  F(onFishkaMove)                  \
  F(onLogin)                       \
  F(liderboard)                    \
  F(namePlayerGoogle)              \
  F(onServer)                      \
  F(serverId)                      \
  F(serverNum)                     \
  F(serverName)                    \
  F(onServerList)                  \
  F(onKeptServers)                 \
  F(onKeptGames)                   \
  F(linkAuthor)                    \
  F(setUpdateServer)               \
  F(setUpdateGame)                 \
  F(userId)                        \
  F(userPas)                       \
  F(myPatch)                       \
  F(onStartHelp)                   \
  F(sendBugOn)                     \
  F(gamename)                      \
  F(author)                        \
  F(authorlink)                    \
  F(dateload)                      \
  F(description)                   \
  F(onBluetooth)                   \
  F(onLocalNet)                    \
  F(ipServer)                      \
  F(isServer)                      \
  F(onPlayersBT)                   \
  F(pauseHod)                      \
  F(onPlayerNumber)                \
  F(onHodCheck)                    \
  F(namePlayer)                    \
  F(arrName)                       \
  F(gameID)                        \
  F(onStartGameBT)                 \
  F(onDisablePlayers)              \
  F(messageBT)                     \
  F(loadBTsend)                    \
  F(loadBTsendLast)                \
  F(messageBTStart)                \
  F(prefix)                        \
  F(scaleGeneral)                  \
  F(scaleGeneralcurrent)           \
  F(numPlayers)                    \
  F(currentPlayer)                 \
  F(numKubicPoints)                \
  F(numHod)                        \
  F(currentPos)                    \
  F(numStep)                       \
  F(povtorEvents)                  \
  F(onAI)                          \
  F(currentFishka)                 \
  F(numWinDown)                    \
  F(myColorKubic)                  \
  F(myColorFishka)                 \
  F(kubicTmp)                      \
  F(offSelectAnswer)               \
  F(onSelectAnswer)                \
  F(trueAnswer)                    \
  F(foulAnswer)                    \
  F(loadType)                      \
  F(GamePath)                      \
  F(onCarousel)                    \
  F(carouselPoint_1)               \
  F(carouselPoint_2)               \
  F(optEndStrictly)                \
  F(optAutoHod)                    \
  F(optOnFullPatchHelp)            \
  F(fullPatchPause)                \
  F(optSpeedKubic)                 \
  F(optZoomHod)                    \
  F(optZoomAdaptive)               \
  F(optOnTwoPg)                    \
  F(optOnShadow)                   \
  F(onSound)                       \
  F(optOnEffect)                   \
  F(optInfor)                      \
  F(optOnMedia)                    \
  F(optOnTitres)                   \
  F(optOnMediaSound)               \
  F(optOnMediaPicture)             \
  F(optOnCancelMedia)              \
  F(optCancelSound)                \
  F(minTimeMedia)                  \
  F(onInap)                        \
  F(onDonat)                       \
  F(hodArray)                      \
  F(textGame)

// Copies of the initial values, taken during static initialisation right after the store's
// own fields are initialised (they are defined earlier in this translation unit).
struct InitialValues {
// Each list entry becomes a member with the field's own type, filled from the field when the
// struct is constructed. Vectors, maps and strings are copied whole; for a raw pointer such as
// mySound only the address is kept.
#define BALANCE_COPY(name) decltype(Balance::name) name = Balance::name;
  BALANCE_WRITABLE_FIELDS(BALANCE_COPY)
#undef BALANCE_COPY
};

const InitialValues& initialValues() {
  // Built on the first call and shared by later ones. It is never deleted, so the reference stays
  // valid while other static objects are destroyed at exit.
  static const InitialValues* values = new InitialValues();
  return *values;
}
// Force the copy before main() runs, while every field still holds its initial value.
[[maybe_unused]] const InitialValues& initialValuesAtStart = initialValues();

}  // namespace

void Balance::init() {
  if (initialised_) return;
  initialised_ = true;
  eng::platform().keepScreenOn = true;
  // Numbers are written and read with a point as decimal separator for the whole run. Our own
  // code formats with std::to_chars / std::from_chars, which never consult the locale; this
  // covers C and stream formatting as well.
  std::setlocale(LC_NUMERIC, "C");
  // Takes the current global locale and swaps in only the classic numeric rules, leaving dates,
  // character classes and the rest as they were. Streams created afterwards pick it up; a stream
  // that already exists keeps the locale it has.
  std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
  // These three repeat the fields' initial values, so they matter only if something wrote to the
  // fields before init ran.
  numPlayers = 3;
  currentPlayer = 1;
  numHod = 0;
  setLanguage(eng::platform().systemLanguageIsRussian() ? "ru" : "en");
}

// The match is exact and case-sensitive: "RU" or "de" returns false before anything is written, so
// prefix and textGame keep describing the same language.
bool Balance::setLanguage(std::string_view code) {
  if (code == "ru")
    setTextGameRU();
  else if (code == "en")
    setTextGameEN();
  else
    return false;
  // The text setters leave prefix alone, so it is set here. The string is built before the
  // assignment, so a view of prefix itself may be passed as the code.
  prefix = std::string(code);
  return true;
}

// Clears positions, carousel rides and per-seat flags, but leaves numPlayers, currentPlayer, onAI
// and the options as they are. The vectors are replaced in place: a reference to a field sees the
// new values, while iterators or references to elements must not be kept across this call.
void Balance::SetReset() {
  // Tokens 1 to 8 start at position 1, not 0, matching the field's initial value.
  currentPos = {0, 1, 1, 1, 1, 1, 1, 1, 1};
  onCarousel = std::vector<int>(9, 0);
  carouselPoint_1 = std::vector<int>(9, 0);
  carouselPoint_2 = std::vector<int>(9, 0);
  numWinDown = std::vector<int>(9, 0);
  // Five entries cover seats 1 to 4, where the vectors above need nine for tokens 1 to 8.
  povtorEvents = std::vector<int>(5, 0);
  onPlayersBT = std::vector<int>(5, 0);
  onDisablePlayers = std::vector<int>(5, 0);
  // init zeroes this only once per run, so later games depend on this line.
  numHod = 0;
  onZoom = false;
}

void Balance::resetForTests() {
  const InitialValues& v = initialValues();
// Assigns into the existing objects, so the addresses held in qGroups stay valid. Raw pointers are
// simply overwritten; the objects behind them are not deleted.
#define BALANCE_RESTORE(name) name = v.name;
  BALANCE_WRITABLE_FIELDS(BALANCE_RESTORE)
#undef BALANCE_RESTORE
  initialised_ = false;
  // Needs the flag cleared just above, or it would return at once and leave textGame empty, as in
  // the snapshot. It may also move prefix from the restored "ru" to "en", depending on the device
  // language.
  init();
  settings::setRunLanguage("");
}
