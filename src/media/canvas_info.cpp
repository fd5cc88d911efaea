/*
 * Shows one symbol at a time, with a count where the symbol has a text, and hides it again on a
 * timer. Both setters clear the old symbol, switch the panel on and schedule resetSymbol. start
 * has to run first, since it fills the tables in which they look symbols up.
 */
#include "media/canvas_info.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"

void CanvasInfo::start() {
  // Slot 0 stays null so that a symbol's number is also its index.
  arrObj = {nullptr,  symbol_1, symbol_2, symbol_3, symbol_4,
            symbol_5, symbol_6, symbol_7, symbol_8};
  arrText = {nullptr, nullptr, nullptr, nullptr, text_4, text_5, text_6, text_7, nullptr};
  clearData();
  timeReset = 1;
}

bool CanvasInfo::showing() const {
  auto* canvas = gameObject().getComponent<eng::ui::Canvas>();
  return canvas && canvas->enabled();
}

void CanvasInfo::showPanel(bool show) {
  if (auto* canvas = gameObject().getComponent<eng::ui::Canvas>()) canvas->setEnabled(show);
}

void CanvasInfo::setSymbol(int num) {
  if (num == 0 || !Balance::optInfor) return;
  // A timer left from the symbol still on show would hide the new one too early.
  if (showing()) cancelInvoke("resetSymbol");
  clearData();
  if (num > 0 && num < int(arrObj.size()) && arrObj[size_t(num)])
    arrObj[size_t(num)]->setActive(true);
  // Has to follow clearData, which hides the panel.
  showPanel(true);
  invoke("resetSymbol", timeReset, [this] { resetSymbol(); });
}

void CanvasInfo::setSymbolMove(const std::string& type) {
  if (!Balance::optInfor || type.empty() || type == "0") return;
  if (showing()) cancelInvoke("resetSymbol");
  clearData();
  showPanel(true);
  // A kind letter and a count digit; anything else leaves the panel up without a picture.
  if (type.size() == 2) {
    int entry = 0;
    switch (type[0]) {
      case 's':
        entry = 4;
        break;
      case 'w':
        entry = 5;
        break;
      case 'a':
        entry = 6;
        break;
      case 'd':
        entry = 7;
        break;
      default:
        break;
    }
    // For example, "w3" gives entry 5, so symbol_5 appears with "3" in text_5.
    if (entry != 0) {
      if (arrObj[size_t(entry)]) arrObj[size_t(entry)]->setActive(true);
      if (arrText[size_t(entry)]) arrText[size_t(entry)]->setText(type.substr(1));
    }
  }
  invoke("resetSymbol", timeReset + 0.5f, [this] { resetSymbol(); });
}

void CanvasInfo::resetSymbol() {
  clearData();
}

void CanvasInfo::clearData() {
  showPanel(false);
  for (size_t i = 0; i < arrObj.size(); ++i) {
    if (!arrObj[i]) continue;
    arrObj[i]->setActive(false);
    if (arrText[i]) arrText[i]->setText("");
  }
}
