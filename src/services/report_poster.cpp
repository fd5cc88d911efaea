/*
 * Holds the poster that bug reports go through and builds the form they carry. Until a real poster
 * is set, and again after null is set, a stand-by one returns an operation that is already
 * finished and failed. The form is a snapshot of the store at the moment of the call, joined with
 * the two typed texts.
 */
#include "services/report_poster.h"

#include "engine/core/engine.h"
#include "engine/text/text.h"
#include "state/balance.h"

namespace services {

namespace {

class Refused : public PostOperation {
 public:
  // Done from the start, so a routine waiting on it gets its failure without any transfer.
  bool isDone() const override { return true; }
  bool ok() const override { return false; }
  std::string error() const override { return "no bug-report host is configured"; }
};

class NoReportHost : public ReportPoster {
 public:
  std::unique_ptr<PostOperation> post(const FormFields&) override {
    return std::make_unique<Refused>();
  }
};

std::unique_ptr<ReportPoster>& current() {
  static std::unique_ptr<ReportPoster> poster = std::make_unique<NoReportHost>();
  return poster;
}

std::string cut(const std::string& s, size_t limit) {
  // The limit counts code points but substr needs bytes, so the limit is converted first and no
  // UTF-8 character is split. With limit 2, the six bytes of "Дай" are cut at byte 4, leaving
  // "Да".
  if (eng::text::codePointCount(s) <= limit) return s;
  return s.substr(0, eng::text::byteOffset(s, limit));
}

const char* trueFalse(bool b) {
  return b ? "True" : "False";
}

// The point the seat's token stands on, 0 for no seat.
int pointOf(int seat) {
  // Checked before the cast, as a negative seat would become a huge index.
  if (seat < 1 || seat >= int(Balance::currentPos.size())) return 0;
  return Balance::currentPos[size_t(seat)];
}

}  // namespace

ReportPoster& reportPoster() {
  return *current();
}

void setReportPoster(std::unique_ptr<ReportPoster> poster) {
  current() = poster ? std::move(poster) : std::make_unique<NoReportHost>();
}

FormFields bugReportForm(const std::string& report, const std::string& contact, int seat) {
  // The label is part of each value, so seat 0 sends "NumPoints: 0" under numpoint. Limits apply
  // to the typed text alone, without the label before the contact.
  return {
      {"id", "IDgame: " + Balance::gameID},
      {"type", std::string("Modern: ") + trueFalse(Balance::optOnTwoPg)},
      {"blt", std::string("Bluetooth: ") + trueFalse(Balance::onBluetooth)},
      {"devices", "Device: " + eng::platform().deviceModel()},
      {"numpoint", "NumPoints: " + std::to_string(pointOf(seat))},
      {"numplayers", "Numplayers: " + std::to_string(Balance::numPlayers)},
      {"version", "Version: " + Balance::nVer},
      {"report", cut(report, reportTextLimit)},
      {"username", "Contat: " + cut(contact, reportContactLimit)},
  };
}

}  // namespace services
