/*
 * Keeps one record of options for the whole process, loaded at the first call of options(). That
 * call returns a reference, so changes show at once to its readers, but reach the file only
 * through saveOptions and the drawn text only through applyOptions.
 */
#include "assist/access_options.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "frontend/window_file.h"
#include "state/process_reset.h"

namespace assist {

namespace {

AccessOptions current;
bool loaded = false;

// Tests start from the defaults, read again from their data folder, with labels as designed.
const state::ProcessReset kReset("assist::AccessOptions", [] {
  current = {};
  loaded = false;
  eng::ui::Text::largeTextScale = 1;
});

WindowFile file() {
  return WindowFile(eng::platform().dataPath() / AccessOptions::kFileName);
}

}  // namespace

AccessOptions& options() {
  if (!loaded) loadOptions();
  return current;
}

void loadOptions() {
  // Set before reading, so a missing file is not looked for again at each ask.
  loaded = true;
  current = {};
  WindowFile f = file();
  if (!f.read()) return;
  // A key that is absent keeps its default.
  current.turnLines = f.getBool("turn_lines").value_or(current.turnLines);
  current.largeDie = f.getBool("large_die").value_or(current.largeDie);
  current.speech = f.getBool("speech").value_or(current.speech);
  current.largeText = f.getBool("large_text").value_or(current.largeText);
}

bool saveOptions() {
  WindowFile f = file();
  f.read();  // keys of later versions are kept
  f.setBool("turn_lines", current.turnLines);
  f.setBool("large_die", current.largeDie);
  f.setBool("speech", current.speech);
  f.setBool("large_text", current.largeText);
  return f.write();
}

void applyOptions() {
  eng::ui::Text::largeTextScale = options().largeText ? kLargeTextScale : 1.0f;
}

// Leaves the text scale as it is until applyOptions runs.
void forgetOptions() {
  current = {};
  loaded = false;
}

}  // namespace assist
