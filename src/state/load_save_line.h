// Reads and writes the one text line of a file in the persistent data folder.
#pragma once

#include <string>

#include "engine/core/object.h"

class LoadSaveLine : public eng::Component {
 public:
  std::string fileRecord;  // full path of the last file used
  bool setPausa = false;   // true while a write is in progress

  // The last line of the file; "" when it is empty, missing (it is then created empty) or a
  // write is in progress.
  std::string loadData(const std::string& fileName);
  // Replaces the contents of an existing file with stringData and a line break. Dropped when
  // the file does not exist or a write is in progress. The old contents are replaced in one
  // step (a temporary file in the same folder, flushed to disk, then renamed over it): a
  // failed write is logged and leaves them intact.
  void saveData(const std::string& fileName, const std::string& stringData);
  // Creates fileRecord as an empty file unless it exists.
  void createFile();
  bool getPause() const { return setPausa; }
};
