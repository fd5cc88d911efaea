/*
 * Writes the entries into a fixed set of label rows, in the order given, and then shows the panel.
 * The labels are reused on each showing, so rows beyond the last entry are blanked and hidden to
 * remove earlier results.
 */
#include "frontend/top_ten_panel.h"

#include "engine/ui/graphic.h"
#include "services/service_texts.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

// The token dot of a stored seat colour, in the colours of the tokens.
std::string dot(const std::string& colour) {
  // Finds the seat by comparing colour names; a name no seat has gives no dot.
  for (int seat = 1; seat <= 4; ++seat)
    if (services::seatColourName(seat) == colour) {
      const eng::Color c = Balance::myColorFishka[size_t(seat)];
      char hex[10];
      // Two hex digits per channel and a full alpha: 255, 128, 0 becomes FF8000FF.
      std::snprintf(hex, sizeof hex, "%02X%02X%02XFF", c.r, c.g, c.b);
      return std::string("<color=#") + hex + ">●</color> ";
    }
  return "";
}

}  // namespace

void TopTenPanel::show(const std::string& gameTitle,
                       const std::vector<services::ScoreEntry>& entries) {
  if (title) title->setText(services::serviceText("S05_topTitle") + ": «" + gameTitle + "»");
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    const bool used = i < entries.size();
    // Null for an unused row, so every read of it below is guarded by `used`.
    const services::ScoreEntry* e = used ? &entries[i] : nullptr;
    auto set = [used](eng::ui::Text* t, const std::string& s) {
      if (!t) return;
      t->setText(s);
      t->gameObject().setActive(used);
    };
    set(r.place, used ? std::to_string(i + 1) + "." : "");
    set(r.player, used ? dot(e->seatColour) + e->player : "");
    set(r.turns, used ? std::to_string(e->turns) : "");
    set(r.rules,
        used ? state::textOrEmpty(e->rules == "Modern" ? "024_LabelModern" : "023_LabelClassic")
             : "");
    set(r.date, used ? e->date : "");
  }
  if (empty) empty->gameObject().setActive(entries.empty());
  gameObject().setActive(true);
}

void TopTenPanel::close() {
  gameObject().setActive(false);
}
