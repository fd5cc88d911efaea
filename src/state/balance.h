// The process-wide store shared by every scene and component: settings, the game being
// played, the running turn, fixed tables and the texts of the current language. It has no
// instances and no owner object; components read and write the fields directly. Values
// survive scene changes.
//
// Per-seat arrays have 5 entries and per-token arrays 9; entry 0 of both is unused. Arrays
// are plain vectors held by value: a component that must see later changes keeps a reference
// to the field, one that needs its own snapshot copies it. SetReset assigns fresh vectors.
// Texts are UTF-8; a text that has no value yet is the empty string.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/texture.h"
#include "state/records.h"

namespace eng {
class GameObject;
}
class SoundManager;

// Position, Euler angles in degrees and scale of an object.
struct myTransform {
  eng::Vec3 position;
  eng::Vec3 eulerAngles;
  eng::Vec3 localScale;
  bool operator==(const myTransform&) const = default;
};

struct Balance {
  // Application and display.
  static inline int framrate = 60;
  static inline bool onFps = false;
  static inline std::string nVer = VELMORA_VERSION;  // from project() of CMakeLists.txt
  static inline bool onGoogle = false;
  static inline bool onLocal = false;
  static inline bool testMode = false;
  static inline bool onPause = false;

  // Catalogues and loaded resources of the current game.
  static inline std::vector<BlockItem> blokSelect;
  static inline std::vector<BlockItem> blokSelectWWW;
  static inline std::vector<ServerItem> blokServerWWW;
  static inline std::vector<BlockQuizItem> quizList;
  static inline std::map<std::string, eng::TexturePtr> imagesDict;
  static inline std::map<std::string, eng::ClipPtr> soundDict;
  static inline std::vector<eng::GameObject*> generalList;  // index n holds point n; 0 unused
  static inline SoundManager* mySound = nullptr;
  static inline int numpoints = 0;
  static inline int numpointsEnd = 0;
  static inline eng::TexturePtr mapSprite;
  static inline eng::TexturePtr previewSprite;
  static inline myTransform transformSprite{};
  static inline myTransform transformGameGeneral{};

  // Board strings of the current game, as stored in its document.
  static inline std::string structure;
  static inline std::string eventsmove;
  static inline std::string eventsmedia;
  static inline std::string pointpos;
  static inline std::string sizezone;
  static inline std::string infotype;
  static inline std::string typemove;
  static inline std::string nummove;
  static inline std::string carousel;
  static inline std::string quiztype;
  static inline std::string quizresult;

  // Quiz state.
  static inline bool onQuiz = false;
  static inline std::vector<int> currentQuest = std::vector<int>(16, 0);
  static inline std::vector<int> qGroup_1;
  static inline std::vector<int> qGroup_2;
  static inline std::vector<int> qGroup_3;
  static inline std::vector<int> qGroup_4;
  static inline std::vector<int> qGroup_5;
  static inline std::vector<int> qGroup_6;
  static inline std::vector<int> qGroup_7;
  static inline std::vector<int> qGroup_8;
  static inline std::vector<int> qGroup_9;
  static inline std::vector<int> qGroup_10;
  static inline std::vector<int> qGroup_11;
  static inline std::vector<int> qGroup_12;
  static inline std::vector<int> qGroup_13;
  static inline std::vector<int> qGroup_14;
  static inline std::vector<int> qGroup_15;
  // Groups by number: entries 1 to 15 are the lists qGroup_1 to qGroup_15 themselves (not
  // copies), entry 0 is null. Use as *Balance::qGroups[g].
  static inline const std::array<std::vector<int>*, 16> qGroups{
      nullptr,   &qGroup_1, &qGroup_2,  &qGroup_3,  &qGroup_4,  &qGroup_5,  &qGroup_6,  &qGroup_7,
      &qGroup_8, &qGroup_9, &qGroup_10, &qGroup_11, &qGroup_12, &qGroup_13, &qGroup_14, &qGroup_15};
  static inline int quizEasyGroupAI = 3;

  // Scene and run flags.
  static inline bool onZoom = false;
  static inline eng::GameObject* currentPg = nullptr;
  static inline bool onCheck = false;
  static inline bool onSelectXML = false;
  static inline bool falseLoadWWW = false;
  static inline bool onFishkaMove = false;
  static inline bool onLogin = false;
  static inline std::string liderboard;
  static inline std::string namePlayerGoogle;

  // Servers, user games and the current game's description.
  static inline bool onServer = false;
  static inline std::string serverId = "none";
  static inline int serverNum = 0;
  static inline std::string serverName = "none";
  static inline bool onServerList = false;
  // The server list, or the server catalogue, shown is the one kept from an earlier visit:
  // the server could not be reached.
  static inline bool onKeptServers = false;
  static inline bool onKeptGames = false;
  static inline std::string linkAuthor;
  static inline bool setUpdateServer = false;
  static inline bool setUpdateGame = false;
  static inline std::string userId;
  static inline std::string userPas;
  static inline std::string myPatch;
  static inline bool onStartHelp = false;
  static inline bool sendBugOn = false;
  static inline std::string gamename;
  static inline std::string author;
  static inline std::string authorlink;
  static inline std::string dateload;
  static inline std::string description;

  // Network play.
  static inline bool onBluetooth = false;
  static inline bool onLocalNet = false;
  static inline std::string ipServer = "192.168.1.100";
  static inline bool isServer = false;
  static inline std::vector<int> onPlayersBT = std::vector<int>(5, 0);
  static inline bool pauseHod = false;
  static inline int onPlayerNumber = 0;
  static inline std::vector<int> onHodCheck = std::vector<int>(5, 0);
  static inline std::string namePlayer;
  static inline std::vector<std::string> arrName = std::vector<std::string>(4);
  static inline std::string gameID;
  static inline bool onStartGameBT = false;
  static inline std::vector<int> onDisablePlayers = std::vector<int>(5, 0);
  static inline std::string messageBT;
  static inline std::string loadBTsend;
  static inline std::string loadBTsendLast;
  static inline std::string messageBTStart;

  // Texts: language code of the current texts.
  static inline std::string prefix = "ru";

  // Turn state of the game scene.
  static inline float scaleGeneral = 0;
  static inline float scaleGeneralcurrent = 0;
  static inline int numPlayers = 3;
  static inline int currentPlayer = 1;
  static inline int numKubicPoints = 0;
  static inline int numHod = 0;
  static inline std::vector<int> currentPos = {0, 1, 1, 1, 1, 1, 1, 1, 1};
  static inline int numStep = 0;
  static inline std::vector<int> povtorEvents = std::vector<int>(5, 0);
  static inline std::vector<int> onAI = {0, 0, 1, 1, 1};
  static inline std::vector<int> currentFishka = std::vector<int>(5, 0);
  static inline std::vector<int> numWinDown = std::vector<int>(9, 0);

  // Colours.
  static inline std::vector<eng::Color> myColorKubic = {
      {0, 0, 0, 255}, {220, 0, 0, 255}, {0, 0, 200, 255}, {0, 100, 0, 255}, {130, 0, 130, 255}};
  static inline std::vector<eng::Color> myColorFishka = {
      {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 200, 0, 255}, {255, 0, 255, 255}};
  static inline std::vector<int> kubicTmp = {0, 1, 2, 3, 4};
  static inline eng::Color offSelectAnswer{235, 235, 235, 255};
  static inline eng::Color onSelectAnswer{255, 255, 0, 255};
  static inline eng::Color trueAnswer{0, 255, 0, 255};
  static inline eng::Color foulAnswer{255, 0, 0, 255};

  // Source of the current game.
  static inline int loadType = 1;
  static inline std::string GamePath = "Q73100001";

  // Carousel rides, per token.
  static inline std::vector<int> onCarousel = std::vector<int>(9, 0);
  static inline std::vector<int> carouselPoint_1 = std::vector<int>(9, 0);
  static inline std::vector<int> carouselPoint_2 = std::vector<int>(9, 0);

  // Options.
  static inline bool optEndStrictly = false;
  static inline bool optAutoHod = false;
  static inline bool optOnFullPatchHelp = true;
  static inline int fullPatchPause = 1;
  static inline float optSpeedKubic = 1.6f;
  static inline bool optZoomHod = true;
  static inline bool optZoomAdaptive = true;
  static inline bool optOnTwoPg = false;
  static inline bool optOnShadow = true;
  static inline bool onSound = true;
  static inline bool optOnEffect = true;
  static inline bool optInfor = true;
  static inline bool optOnMedia = true;
  static inline bool optOnTitres = true;
  static inline bool optOnMediaSound = true;
  static inline bool optOnMediaPicture = true;
  static inline bool optOnCancelMedia = true;
  static inline bool optCancelSound = false;
  static inline float minTimeMedia = 2;

  // Donation panel.
  static inline bool onInap = true;
  static inline std::array<bool, 3> onDonat{};

  static inline std::vector<int> hodArray = std::vector<int>(1000, 0);

  // Tables of the die, indexed [direction 0..4][variant 0..7].
  // "napr_RRR_CCC" with the 1-based row and column, three digits each.
  static inline const std::array<std::array<std::string, 8>, 5> arrNameAnim = [] {
    std::array<std::array<std::string, 8>, 5> names;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 8; ++c) {
        std::string a = std::to_string(r + 1), b = std::to_string(c + 1);
        names[r][c] =
            "napr_" + std::string(3 - a.size(), '0') + a + "_" + std::string(3 - b.size(), '0') + b;
      }
    return names;
  }();
  static inline const std::array<std::array<int, 8>, 5> arrWinAnim{{
      {5, 6, 4, 4, 5, 4, 1, 1},
      {2, 5, 1, 1, 1, 2, 1, 2},
      {3, 5, 3, 1, 3, 5, 5, 4},
      {1, 5, 2, 5, 5, 1, 3, 2},
      {1, 3, 2, 1, 2, 2, 1, 3},
  }};
  // Turn (in quarter turns per axis) that changes face [shown] into face [wanted].
  static inline const std::array<std::array<eng::Vec3, 7>, 7> reKubic{{
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {{{0, 0, 0}, {0, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}}},
      {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 2, 0}, {0, -1, 0}}},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {-1, 0, 0}}},
      {{{0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {2, 0, 0}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}}},
      {{{0, 0, 0}, {0, -1, 0}, {0, 2, 0}, {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}}},
      {{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}}},
  }};

  // All interface texts of the current language by key.
  static inline std::map<std::string, std::string> textGame;

  // First-use initialisation: keeps the screen on, and picks the language from the device
  // (Russian gives "ru", every other language "en") with its texts. Runs once; later calls do
  // nothing. The application calls it before the first scene starts.
  static void init();
  // Resets the per-game state before a game scene is loaded.
  static void SetReset();
  // Replace the contents of textGame with the Russian or English texts; prefix is untouched.
  static void setTextGameRU();
  static void setTextGameEN();
  // Sets prefix and the texts for "ru" or "en"; any other code changes nothing (false).
  static bool setLanguage(std::string_view code);
  // Tests only: every field back to its initial value, then the first-use initialisation.
  static void resetForTests();

 private:
  static inline bool initialised_ = false;
};
