// One TCP connection between two devices: reads frames (the announced length checked before
// anything is allocated), decodes them, hands each message on; queues outgoing frames. A frame
// that cannot be decoded closes the connection with a log line.
#pragma once

#include <asio.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netplay/messages.h"

namespace netplay {

class Link : public std::enable_shared_from_this<Link> {
 public:
  explicit Link(asio::ip::tcp::socket socket);
  ~Link();

  // Starts reading; the callbacks must be set before.
  void start();
  void send(const Message& m);
  // Sends what is queued, then closes (a refusal reaches the other side before the close).
  void closeAfterSending();
  // Closes at once; `why` goes to the log when not empty. onClosed is called once.
  void close(const std::string& why);
  bool isOpen() const { return open_; }
  const std::string& peer() const { return peer_; }

  std::function<void(const Message&)> onMessage;
  // A hello of another protocol version arrived (nothing else of it can be read).
  std::function<void()> onOtherVersion;
  std::function<void(const std::string& why)> onClosed;

  // Clears the callbacks (their owner is going away) and closes quietly.
  void detach();

 private:
  void readHeader();
  void readBody(std::uint32_t length);
  void writeNext();
  asio::ip::tcp::socket socket_;
  std::string peer_;
  std::array<std::uint8_t, 4> header_{};
  std::vector<std::uint8_t> body_;
  std::deque<std::vector<std::uint8_t>> outgoing_;
  bool writing_ = false;
  bool open_ = true;
  bool closeWhenSent_ = false;
};

}  // namespace netplay
