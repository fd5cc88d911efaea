/*
 * Keeps the load button in step with the typed identifier, then copies that identifier to
 * Balance::userId and hands it, with the enciphered password, to the loader on the
 * SelectServerLogic object.
 */
#include "catalog/canvas_direct.h"

#include "catalog/select_server_logic.h"
#include "content/load_www.h"
#include "engine/core/engine.h"
#include "engine/text/text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "state/balance.h"
#include "state/crp_data.h"

void CanvasDirect::start() {
  if (setLoad) setLoad->interactable = false;
  if (loginId) loginId->setText(Balance::userId);
  // Run once here so that a stored identifier of nine or more characters enables the button before
  // anything is typed.
  inputId();
}

void CanvasDirect::onDestroy() {
  pswIdtext.clear();
}

namespace {
// An identifier is long enough with 9 characters or more; letters outside ASCII count once.
bool longEnough(const std::string& id) {
  return eng::text::codePointCount(id) > 8;
}
}  // namespace

void CanvasDirect::inputId() {
  loadIdtext = loginId ? loginId->text() : std::string();
  if (setLoad) setLoad->interactable = longEnough(loadIdtext);
}

void CanvasDirect::inputPsw() {
  pswIdtext = pswId && !pswId->text().empty() ? CrpData::encrypt(pswId->text()) : std::string();
}

void CanvasDirect::setLoadUserGame() {
  // Checked again because this method does not look at the button's state.
  if (!longEnough(loadIdtext)) return;
  Balance::userId = loadIdtext;
  if (eng::GameObject* o = eng::find("SelectServerLogic")) {
    if (auto* logic = o->getComponent<SelectServerLogic>()) logic->onLoadInfo();
    if (auto* loader = o->getComponent<LoadWWW>()) loader->startLoadWWWUser(loadIdtext, pswIdtext);
  }
  pswIdtext.clear();
  if (pswId) pswId->setText("");
}
