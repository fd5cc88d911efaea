/*
 * Runs each load as a GameReader driven by a routine of this component and passes the outcome to
 * the listener beside it. Several readings can run side by side until one has its document read;
 * that one then stops and drops the others.
 */
#include "content/load_game_xml.h"

#include "content/game_load_listener.h"
#include "engine/core/log.h"

void LoadGameXML::loadXMLResources(const std::string& id) {
  // Readings that ended are dropped; their routines are over.
  std::erase_if(readings_, [](const Reading& r) { return r.routine.done(); });
  falseLoadfile = false;
  content::ReadOptions options = content::ReadOptions::shipped();
  options.preview = loadPreview;
  auto reader = std::make_unique<content::GameReader>(source ? source : content::shippedGame(id),
                                                      id, options);
  content::GameReader* self = reader.get();
  reader->partDone = [this, self](content::GamePart p) {
    if (p != content::GamePart::Document) {
      // Indexed by GamePart, so the order must follow the enum: Sounds is 3 and sets onLoad_3.
      // Slot 0 is Document, which never gets here.
      bool* const staged[] = {nullptr, &onLoad_1, &onLoad_2, &onLoad_3, &onLoad_4};
      *staged[int(p)] = true;
      return;
    }
    // From here on this game replaces whatever was still loading on this component.
    for (Reading& r : readings_)
      if (r.reader.get() != self) stopRoutine(r.routine);
    // The routines were stopped first, because they work on the readers destroyed here. This
    // reader stays: its own callback is running.
    std::erase_if(readings_, [self](const Reading& r) { return r.reader.get() != self; });
    onLoad_1 = onLoad_2 = onLoad_3 = onLoad_4 = false;
  };
  // Filed before the routine starts, since partDone may already run during startRoutine and must
  // find this reading to keep it.
  readings_.push_back({std::move(reader), {}});
  const eng::RoutineHandle routine = startRoutine(self->read([this](const LoadFailure* f) {
    GameLoadListener* l = listener();
    if (f) {
      falseLoadfile = true;
      if (l) l->failLoadGame(f->textKey);
    } else if (l) {
      l->endLoadGame();
    } else {
      eng::log("game loaded, but nothing on \"" + gameObject().name() + "\" listens");
    }
  }));
  // The reading may have replaced the others meanwhile: it is found again by its reader.
  for (Reading& r : readings_)
    if (r.reader.get() == self) r.routine = routine;
}

myTransform LoadGameXML::setTransform(const std::string& data) {
  return parseTransform(data).value_or(myTransform{});
}

eng::TexturePtr LoadGameXML::setImageArea(const eng::TexturePtr& source, int _x, int _y, int _w,
                                          int _h) {
  if (!source) return nullptr;
  // For a picture 100 high, _y = 10 and _h = 20 mean an area starting at row 70 from the top.
  auto out = eng::Texture::copyArea(
      *source, content::imageArea(source->width(), source->height(), _x, _y, _w, _h));
  out->name = source->name;
  return out;
}

GameLoadListener* LoadGameXML::listener() const {
  return gameObject().getComponent<GameLoadListener>();
}
