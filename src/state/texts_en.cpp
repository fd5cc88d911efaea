#include "state/balance.h"
#include "state/texts.h"

namespace {

constexpr const char* LONG_005 = "";
constexpr const char* LONG_021 = "";
constexpr const char* LONG_022 = "";
constexpr const char* LONG_049 = "";
constexpr const char* LONG_087 = "";
constexpr const char* LONG_098 = "";
constexpr const char* LONG_104 = "";
constexpr const char* LONG_105 = "";

// Ordered by key.
constexpr TextEntry kTexts[] = {
    {"000_loadingText", "Loading ..."},
    {"001_ver", "Version "},
    {"003_aboutAuthor", "more about\nthe AUTHOR"},
    {"004_setLoad", "Select"},
    {"005_aboutText", LONG_005},
    {"006_Autor", "Author: "},
    {"007_Yes", "Yes"},
    {"008_Newstxt", "News"},
    {"009_exitQuest", "Quit Game?"},
    {"010_NameAbout", "About Project"},
    {"011_NameAboutServer", "Server Games"},
    {"012_No", "No"},
    {"013_ourCollection", "Our Collection"},
    {"014_projectNews", "News of the Project"},
    {"015_servergame", "Server Games"},
    {"016_Date", "Update Date : "},
    {"017_AdaptiveZoom", "Enable Auto-Zoom"},
    {"018_AutoHod", "Player Autopass"},
    {"019_Bluetooth", "Bluetooth"},
    {"020_EndStrictly", "Strict Game Ending"},
    {"021_helpModernText", LONG_021},
    {"022_helpText", LONG_022},
    {"023_LabelClassic", "Classical"},
    {"024_LabelModern", "Modern"},
    {"025_NumPlayers", "Number of Players: "},
    {"026_onCancel", "Interrupt Media"},
    {"027_onEffect", "Increasing fps for weak devices"},
    {"028_OnFullPatchHelp", "Show the Way - Tips"},
    {"029_onMedia", "Media Insert"},
    {"030_onPicture", "Show Images Media"},
    {"031_onSound", "Enable Sound"},
    {"032_onSounds", "Play Sound Media"},
    {"033_onTitres", "Show Captions Media"},
    {"034_optionHelpTitle", "Settings - <color=#f0000>Help</color>"},
    {"035_optiontitle", "Settings"},
    {"036_PauseHelp", "Delay Tips"},
    {"037_somePlayer", "Multiple Players"},
    {"038_Speed", "Dice Roll Speed"},
    {"039_StartFast", "Quick play with AI"},
    {"040_startGame", "Start Game"},
    {"041_StartPlayers", "Multiple players"},
    {"042_textModern", "<color=#f0000>Game Type - </color>Classic and Modern"},
    {"043_AIWorkdisplayTxt", "Robot thinking"},
    {"044_authorlink", "Author"},
    {"045_bugdescr",
     "If you find an error, or you have any suggestions to improve the draft - send us a message, "
     "we will be very grateful!"},
    {"046_bugreport", "Report an Error"},
    {"047_clearform", "Clear Form"},
    {"048_endgame", "Game Over"},
    {"049_helpTextAll", LONG_049},
    {"050_numHod", "The number of moves in game: "},
    {"051_PlaceholderBubs", "Enter the text message ..."},
    {"052_PlaceholderContact", "Your contacts for communication"},
    {"053_sendbugbutton", "Send"},
    {"054_sendres", "Send Results"},
    {"055_setAnswer", "Reply"},
    {"056_setClose", "Close"},
    {"057_setPause", "Pause"},
    {"058_send_message", "Message Send"},
    {"060_textsend", "Result Sending"},
    {"061_tomenu", "Go to Menu"},
    {"062_tosendbugs", "Report an Error"},
    {"063_waiting", "Waiting for Start ..."},
    {"064_Winner", "Winner"},
    {"065_onFalseAnsw", "Wrong!"},
    {"066_messagebugbegin", "Sending Messages"},
    {"067_messagebugsfalse", "Send Error"},
    {"068_messageBT_1", "The selected game does not match the game on the server"},
    {"069_messageBT_2", "Limit Exceeded players"},
    {"070_messageBT_3", "Connection Error - The game has already started"},
    {"071_messageBT_4", "Versions of the program do not match"},
    {"072_messageBT_5", "Connection Error"},
    {"073_messageBTStart_1", "Create Game"},
    {"074_messageBTStart_2", "Connecting to the Game"},
    {"075_messageBTStart_3", "Out"},
    {"076_numPlayer", "Number of players: "},
    {"077_onTrueAnsw", "Right!"},
    {"078_messageServer_1", "Download server ..."},
    {"079_messageServer_2", "Download Game Servers"},
    {"080_messageServer_3", "Server Error"},
    {"081_messageServer_4", "Download Data"},
    {"082_messageServer_5", "Download Error"},
    {"083_numbergames", "Number of games:"},
    {"084_NameTitle", "Player Name"},
    {"085_ButtonConnect", "Connect to Game"},
    {"086_ButtonCreate", "Create Game"},
    {"087_helpTextServer", LONG_087},
    {"088_exitQuest", "Exit the menu?"},
    {"089_IDPassword", "Password"},
    {"090_InputID", "Project ID"},
    {"091_LabelData", "by Updates"},
    {"092_LabelName", "by Name"},
    {"093_linksGame", "Access by Ref"},
    {"094_enterpass", "Enter password"},
    {"095_enterid", "Enter ID"},
    {"096_select_lag", "Select Language"},
    {"097_donat", "Donate"},
    {"098_donattext", LONG_098},
    {"099_restore", "Restore Purchases"},
    {"100_netmultiplayer", "Net Multiplayer"},
    {"101_localnet", "Local Net"},
    {"102_internet", "Internet"},
    {"103_ipserver", "Enter Server IP Address"},
    {"104_helpTextNet", LONG_104},
    {"105_helpTextNet_2", LONG_105},
};

}  // namespace

std::span<const TextEntry> textsEN() {
  return kTexts;
}

void Balance::setTextGameEN() {
  textGame.clear();
  for (const TextEntry& e : kTexts) textGame.emplace(std::string(e.key), std::string(e.value));
}
