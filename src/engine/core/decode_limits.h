// How much a decoder may allocate: limits per picture and per sound, checked against the
// file's header before anything is decoded, and an optional budget shared by a group of
// decodes (the pictures and sounds of one game). The budget is atomic, so decodes on other
// threads may share it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace eng {

class DecodeBudget {
 public:
  explicit DecodeBudget(std::int64_t bytes = 0) : left_(bytes) {}
  void reset(std::int64_t bytes) { left_.store(bytes); }
  std::int64_t left() const { return left_.load(); }
  // Takes `bytes` from the budget; false (and nothing taken) when not that much is left.
  bool take(std::int64_t bytes) {
    std::int64_t now = left_.load();
    do {
      if (bytes > now) return false;
    } while (!left_.compare_exchange_weak(now, now - bytes));
    return true;
  }
  // Gives back what a decode took and then did not keep.
  void give(std::int64_t bytes) { left_.fetch_add(bytes); }

 private:
  std::atomic<std::int64_t> left_;
};

struct DecodeLimits {
  // A board is 2048 wide and may be tall; 4096 x 4096 decodes to 64 MB of RGBA.
  int maxPictureSide = 8192;
  std::int64_t maxPicturePixels = std::int64_t(4096) * 4096;
  // Ten minutes of any sound, and no more than 100 MB of 16-bit samples.
  double maxSoundSeconds = 600;
  std::int64_t maxSoundBytes = std::int64_t(100) << 20;
  int maxSoundChannels = 8;
  // > 0: a picture larger than this on its longer side is decoded reduced (at 1/2, 1/4 or
  // 1/8: a JPEG by libjpeg, a PNG by averaging blocks as it is read), as far as its longer
  // side stays at least this long; for pictures shown small (catalogue previews). The budget
  // is taken for the reduced size. An interlaced PNG is decoded whole.
  int fitSide = 0;
  // Shared by several decodes; nullptr: each decode is limited only by the values above.
  DecodeBudget* budget = nullptr;
  // Holds `budget` for decodes that may finish after their caller has gone (on the decode
  // pool); empty where the caller outlives its decodes.
  std::shared_ptr<DecodeBudget> budgetOwner = nullptr;
};

// The budget for the decoded pictures and sounds of one game.
inline constexpr std::int64_t kGameDecodeBudget = std::int64_t(256) << 20;
// The budget for the previews of one catalogue or server list, as a game has, and the side
// they are decoded for (they are shown a few hundred pixels wide): a 4096 x 4096 preview is
// decoded at 512 x 512, 1 MB, so a list of 256 such previews fits.
inline constexpr std::int64_t kPreviewDecodeBudget = kGameDecodeBudget;
inline constexpr int kPreviewSide = 512;

}  // namespace eng
