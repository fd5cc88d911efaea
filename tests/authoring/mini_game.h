// A small game folder written by the tests: a straight board of a few points over a small
// board picture, which each test changes in one place.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct MiniGame {
  int numpoints = 6;
  std::vector<std::string> structure{"0", "0", "0", "0", "0", "9"};
  std::vector<std::string> eventsmove, typemove, eventsmedia, pointpos, sizezone, quiztype,
      quizresult, carousel;
  std::string images, sounds, quizname, height = "0";
  std::string id;    // <id>; empty: the folder's name
  std::string quiz;  // the quiz document's text, written as quizname + ".xml"
  std::map<std::string, std::string> ruChanges;  // element -> text in the Russian document only
                                                 // ("id" too)
  std::vector<std::string> extraFiles;           // more files of the folder
  std::vector<std::string> unwritten;            // listed files left out of the folder
  int pictureWidth = 1000, pictureHeight = 300;

  // Fills every list left empty with plain entries: points 1.5 units apart along y = 0.
  void complete();
  // Writes the folder (both documents, board picture, preview, listed pictures and sounds).
  void write(const std::filesystem::path& folder);
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace testing_support
