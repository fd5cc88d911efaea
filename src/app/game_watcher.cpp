/*
 * Polls a game folder from the frame loop and restarts the game when the folder's signature text
 * differs from the last one. watchGame builds the hidden band and takes the first signature;
 * update compares at intervals and calls reload, which either starts the session again or leaves
 * the reason on screen through show.
 */
#include "app/game_watcher.h"

#include <sstream>

#include "authoring/checker.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/builders.h"

namespace fs = std::filesystem;

namespace velmora {

namespace {

constexpr float kPollSeconds = 0.25f;  // a change is seen within this, the game back within 1 s
constexpr size_t kShownFindings = 6;

}  // namespace

// Uses the error-code calls, so nothing throws when the folder changes during the walk. A folder
// that cannot be opened gives an empty text.
std::string GameWatcher::signature(const fs::path& folder) {
  std::ostringstream s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Separate from ec, which ends the loop: a file deleted between listing and reading must not
    // cut the walk short.
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const auto size = it->file_size(fe);
    const auto when = it->last_write_time(fe).time_since_epoch().count();
    s << it->path().generic_string() << '\t' << size << '\t' << when << '\n';
  }
  return s.str();
}

// An empty text hides the band. Both pointers may still be null, as they are until watchGame sets
// them.
void GameWatcher::show(const std::string& text) {
  showing_ = !text.empty();
  if (message) message->text = text;
  if (band) band->gameObject().setActive(showing_);
}

// Counts attempts, not successes: restarts goes up even when the check or the start fails.
void GameWatcher::reload() {
  ++restarts;
  const authoring::CheckReport check = authoring::checkGame(folder);
  if (check.errors()) {
    std::string text = folder.filename().string() +
                       " cannot be played: " + std::to_string(check.errors()) +
                       (check.errors() == 1 ? " error" : " errors") + "\n";
    size_t shown = 0;
    for (const authoring::Finding& f : check.findings) {
      if (f.severity != authoring::Severity::error || shown++ == kShownFindings) continue;
      // Parts that are zero or empty are left out. A full line reads "a.xml:12: <step> point 5:
      // message", one without position or element "a.xml: message".
      text += f.file + (f.line ? ":" + std::to_string(f.line) : "") + ": " +
              (f.element.empty() ? "" : "<" + f.element + "> ") +
              (f.point ? "point " + std::to_string(f.point) + ": " : "") + f.message + "\n";
    }
    text += "(the game starts again when the folder changes)";
    eng::log("watch: " + folder.string() + " has errors; waiting for a change");
    show(text);
    return;
  }
  if (const state::Status started = session::startPlay(play); !started) {
    show(started.failure().message());
    return;
  }
  eng::log("watch: " + folder.string() + " changed; the game starts again");
  show("");
}

void GameWatcher::update() {
  sincePoll_ += eng::Engine::get().time.unscaledDeltaTime;
  // A reader's fault found while the game loads is shown as well.
  if (!showing_ && session::playState().failed) show(session::playState().error);
  if (sincePoll_ < kPollSeconds) return;
  // Starts from zero instead of subtracting the interval, so a frame of one second causes one
  // scan, not four.
  sincePoll_ = 0;
  std::string now = signature(folder);
  if (now == last_) return;
  // Stored before the reload, so a folder with errors is not checked again at every poll, only
  // after its next change.
  last_ = std::move(now);
  reload();
}

GameWatcher& watchGame(const fs::path& folder, const session::PlayOptions& play) {
  namespace ui = eng::ui;
  ui::Canvas& canvas = ui::makeCanvas(eng::Engine::get().keptScene(), "PlayWatch", 100);
  eng::GameObject& root = canvas.gameObject();
  auto& w = root.addComponent<GameWatcher>();
  w.folder = folder;
  w.play = play;
  w.band = &ui::makePanel(root, "band", ui::Place::top(300), {20, 24, 32, 230});
  w.message = &ui::makeLabel(w.band->gameObject(), "message", "", 22, ui::Place::fill(20),
                             {255, 210, 200, 255}, ui::TextAnchor::UpperLeft);
  w.band->gameObject().setActive(false);
  // Without this first signature the first poll would take the untouched folder for a changed one
  // and restart the game.
  w.last_ = GameWatcher::signature(folder);
  return w;
}

}  // namespace velmora
