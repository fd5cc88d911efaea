// `velmora check GAME --picture FILE.png`: the board picture, dimmed, with the move graph
// drawn over it (jumps, carousel loops, quiz jumps) and every finding of a point where the
// point is — points off the picture, overlapping touch zones, jumps in a circle, points no
// token stops on — with a legend. The canvas grows to show points that lie off the picture.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "authoring/checker.h"

namespace authoring {

struct FindingsPicture {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::map<int, std::pair<double, double>> at;  // point -> where it is drawn, in pixels
};

FindingsPicture drawFindings(const std::filesystem::path& folder, const CheckReport& report,
                             const std::filesystem::path& file);

}  // namespace authoring
