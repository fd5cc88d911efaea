/*
 * Holds the English interface texts in one constant table ordered by key and hands it out in two
 * ways. textsEN gives a view of the table itself, while Balance::setTextGameEN copies it into
 * Balance::textGame, where state::findText and the functions built on it look texts up. The long
 * texts stand apart as constants named by their key's number, and the table refers to them. Their
 * headings carry rich-text tags for size and colour, each closed in reverse order.
 */
#include "state/balance.h"
#include "state/texts.h"

namespace {

// Neighbouring literals are joined with nothing between them, so a line broken for width ends in a
// space inside the quotes: without it "walk " and "your token" would run together. Only "\n" ends
// a line on the screen, and a "\n" alone makes a blank one. The long texts below are laid out the
// same way.
constexpr const char* LONG_005 =
    "<size=36><color=#BC000FFF>Velmora</color></size>\n"
    "Velmora is a collection of board games with the roll-and-move mechanics: throw the die, walk "
    "your token along the numbered points of the board and be the first to reach the finish. "
    "Points on the way can give an extra throw, skip a turn, send a token forward or back, show "
    "pictures and play sounds, or ask a quiz question.\n"
    "\n"
    "The collection is made for families, friends and classes: for children and adults who like to "
    "play together, up to four at one phone or tablet, or against the computer.\n"
    "\n"
    "New games by other authors can be downloaded from remote servers at any time, without "
    "updating the application.\n"
    "\n"
    "The Quorvel team";
// Tells the player what RuleSet::played does: Modern demands the exact finish even when the strict
// switch is off. A change of that rule has to reach this text and the Russian one under the same
// key.
constexpr const char* LONG_021 =
    "<size=36><color=#BC000FFF>Classic</color></size>\n"
    "Each player has one token. Throw the die and move forward by the number thrown. The first "
    "player to reach the finish wins.\n"
    "\n"
    "<size=36><color=#BC000FFF>Modern</color></size>\n"
    "Each player has two tokens. After the throw you choose which of them moves, so you can take a "
    "faster or a safer path. To win, a token must land exactly on the final point.";
// Several headings repeat option labels, which is how a player matches them: Strict Game Ending is
// entry 020, Player Autopass 018, Delay Tips 036 and Interrupt Media 026. Rename a label and its
// heading together. The strict rule in numbers: from four points before the finish, a throw of 6
// goes four forward and the two surplus steps back.
constexpr const char* LONG_022 =
    "<size=36><color=#BC000FFF>Strict Game Ending</color></size>\n"
    "A token wins only by landing exactly on the final point. If the throw is larger than needed, "
    "the surplus steps are walked back.\n"
    "\n"
    "<size=36><color=#BC000FFF>Player Autopass</color></size>\n"
    "After the throw the token moves by itself, without choosing the target point.\n"
    "\n"
    "<size=36><color=#BC000FFF>Auto-Zoom</color></size>\n"
    "After the throw the map zooms in on the stretch of board between the token and its target.\n"
    "\n"
    "<size=36><color=#BC000FFF>Path Tips</color></size>\n"
    "After the throw the whole path to the target point is shown as a hint.\n"
    "\n"
    "<size=36><color=#BC000FFF>Delay Tips</color></size>\n"
    "How long the target point flashes before the hint grows into the whole path.\n"
    "\n"
    "<size=36><color=#BC000FFF>Media</color></size>\n"
    "Pictures, sounds and texts shown in response to game events. They are composed by the author "
    "of the game.\n"
    "\n"
    "<size=36><color=#BC000FFF>Interrupt Media</color></size>\n"
    "A tap on the screen cuts a picture, sound or caption short so the game goes on at once.";
// What it says about automatic move applies to one token a seat only: RuleSet::played drops
// autoMove when modern is set, so in Modern the player still taps a target.
constexpr const char* LONG_049 =
    "<size=36><color=#BC000FFF>How to Play</color></size>\n"
    "Swipe across the die towards the board to throw it. Then tap the point your token should move "
    "to; a coloured arrow shows the direction of the move. With the path hint on, the whole path "
    "to the target is shown. With automatic move on, the token moves by itself.\n"
    "\n"
    "<size=36><color=#BC000FFF>Modern</color></size>\n"
    "A button to switch tokens appears at the bottom right. It is active when your two tokens "
    "stand on different points.\n"
    "\n"
    "<size=36><color=#BC000FFF>The Map</color></size>\n"
    "While the die rolls or while you choose the target, zoom the board with two fingers and move "
    "it by dragging. A reset button then appears at the bottom left and brings the whole board "
    "back.";
// The quotes around D are escaped because they belong to the text shown. ID and password are the
// values that entries 089, 090, 094 and 095 name, so those labels and this explanation change
// together.
constexpr const char* LONG_087 =
    "<size=36><color=#BC000FFF>Server Games</color></size>\n"
    "Servers group games by theme. The games on them are updated without updating the "
    "application.\n"
    "\n"
    "<size=36><color=#BC000FFF>Your Own Game</color></size>\n"
    "A game of your own is downloaded by its ID and password: press the link button \"D\" and "
    "enter them.\n"
    "\n"
    "<size=36><color=#BC000FFF>Problems</color></size>\n"
    "If a game has errors or infringes someone's rights, report it with the button on the pause "
    "panel.\n"
    "\n"
    "Contact: velmora@example.com";
// The single "\n" after "games." starts a new line without a blank one. The last line has no "\n",
// so nothing empty follows the signature.
constexpr const char* LONG_098 =
    "<size=36><color=#BC000FFF>Velmora</color></size>\n"
    "Velmora is a non-commercial project. It has no advertising and nothing to buy inside the "
    "games.\n"
    "If you like it, you can support its development with a donation here.\n"
    "\n"
    "Thank you!\n"
    "Quorvel";
// Explains the kinds of network play only; the steps for setting up a game are LONG_105, under a
// key of its own, so either can be fetched alone.
constexpr const char* LONG_104 =
    "<size=36><color=#BC000FFF>Local Network</color></size>\n"
    "Several devices on one network, over Wi-Fi or cable, play one game together. Devices of "
    "different platforms can play with each other.\n"
    "\n"
    "<size=36><color=#BC000FFF>Internet</color></size>\n"
    "Play through remote servers. Under construction.";
// Quotes two button labels word for word: "Create Game" is entry 086 and "Connect to Game" entry
// 085. Change a label without this text and the player is sent to a button that no longer has that
// name.
constexpr const char* LONG_105 =
    "<size=36><color=#BC000FFF>Setting Up a Network Game</color></size>\n"
    "One device creates the game with the button \"Create Game\".\n"
    "Over Bluetooth nothing more has to be entered.\n"
    "On a local network the address of the host is shown on its screen; the other players press "
    "\"Connect to Game\" and type that address.";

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
    {"106_storedCopy", "Server unreachable: playing the stored copy"},
    {"E01_noConnection", "No connection to the server"},
    {"E02_serverError", "The server answered with an error"},
    {"E03_damagedFile", "The server sent a damaged file"},
    {"E04_tryAgain", "Try again"},
    {"E05_leaveGame", "Leave this game and go to the menu?"},
    {"E06_outOfStep",
     "The game on this device fell out of step with the game on the server and has ended"},
    {"E07_keptGames", "No connection to the server: the games stored on this device"},
    {"G01_continue", "Continue"},
    {"G02_watchAgain", "Watch again"},
    {"G03_replayHold", "Hold"},
    {"G04_replayGo", "Go on"},
    {"G05_replayBack", "Turn back"},
    {"G06_replayForward", "Turn forward"},
    {"G07_replaySpeed", "Speed"},
    {"G08_replayTurn", "Turn"},
    {"G09_gamesHeard", "Games on the local network"},
    {"G10_freeSeats", "free seats"},
};

}  // namespace

// The view holds for the whole run, since kTexts has static storage, and its length follows the
// array. The number in a key is no index: 002 is absent, so "003_aboutAuthor" stands at index 2
// and "005_aboutText" at 4. Order is by character code, which puts digits before the keys with E
// and G. A new key goes in its sorted place, in the Russian table too, or the two tables no longer
// match row by row.
std::span<const TextEntry> textsEN() {
  return kTexts;
}

// Replaces the whole look-up table, so pointers got earlier from state::findText no longer hold.
// Code that keeps a text across a language switch needs a copy, such as state::text returns.
void Balance::setTextGameEN() {
  // Needed before filling, because emplace leaves a key that is already there alone: with another
  // language's value still under "007_Yes", the English "Yes" would be dropped.
  textGame.clear();
  // The table holds views, while textGame gets strings of its own. For a key listed twice the
  // first value would win.
  for (const TextEntry& e : kTexts) textGame.emplace(std::string(e.key), std::string(e.value));
}
