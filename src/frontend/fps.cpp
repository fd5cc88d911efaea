/*
 * Averages the frame rate over an interval, writes it to the label and starts the sums afresh;
 * five taps flip the flag that update obeys.
 */
#include "frontend/fps.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"

void fps::start() {
  myText = gameObject().getComponent<eng::ui::Text>();
  timeleft = updateInterval;
}

void fps::update() {
  if (!myText) return;
  if (!Balance::onFps) {
    if (!myText->text.empty()) myText->setText("");
    return;
  }
  const eng::Time& t = eng::time();
  timeleft -= t.deltaTime;
  // A frame of 0.02 s at timeScale 1 adds 50; one with deltaTime 0 adds nothing but still counts
  // in frames.
  if (t.deltaTime > 0) accum += t.timeScale / t.deltaTime;
  ++frames;
  if (timeleft <= 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f FPS", frames > 0 ? double(accum) / frames : 0.0);
    myText->setText(buf);
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
}

void fps::setClick() {
  if (++clickNumber < 5) return;
  clickNumber = 0;
  Balance::onFps = !Balance::onFps;
}
