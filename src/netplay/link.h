// The local network's transport: one TCP connection between two devices (Link) reads frames
// (the announced length checked before anything is allocated), decodes them and hands each
// message on, and queues outgoing frames; a frame that cannot be decoded closes the connection
// with a log line. TcpListener is the port a host listens on.
#pragma once

#include <asio.hpp>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "netplay/channel.h"

namespace netplay {

class Link : public Channel {
 public:
  // Bytes waiting to be sent to a device that does not read; past it the link closes.
  static constexpr size_t kMaxQueued = 256 * 1024;
  explicit Link(asio::ip::tcp::socket socket);
  ~Link() override;

  void start() override;
  void send(const Message& m) override;
  void closeAfterSending() override;
  void close(const std::string& why) override;

 private:
  std::shared_ptr<Link> self() { return std::static_pointer_cast<Link>(shared_from_this()); }
  void readHeader();
  void readBody(std::uint32_t length);
  void writeNext();
  asio::ip::tcp::socket socket_;
  std::array<std::uint8_t, 4> header_{};
  std::vector<std::uint8_t> body_;
  std::deque<std::vector<std::uint8_t>> outgoing_;
  size_t queued_ = 0;
  bool writing_ = false;
  bool closeWhenSent_ = false;
};

class TcpListener : public Listener {
 public:
  TcpListener(std::string bind, std::uint16_t port);
  ~TcpListener() override;
  bool open(std::string& error) override;
  void close() override;
  std::uint16_t port() const { return port_; }

 private:
  void accept();
  std::string bind_;
  std::uint16_t port_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer retry_;
  std::chrono::milliseconds backoff_{0};
};

}  // namespace netplay
