/*
 * Moves framed messages over a socket with asynchronous calls. Reading is a loop of readHeader()
 * and readBody(), where each handler starts the next step; writing empties outgoing_ one frame at
 * a time. close() ends both loops through open_, which the handlers check first.
 */
#include "netplay/link.h"

#include <span>

#include "engine/core/log.h"

namespace netplay {

Link::Link(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {
  asio::error_code ec;
  const auto remote = socket_.remote_endpoint(ec);
  peer_ =
      ec ? std::string("?") : remote.address().to_string() + ":" + std::to_string(remote.port());
  // Small frames go out at once instead of waiting to be merged.
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
}

Link::~Link() {
  asio::error_code ec;
  socket_.close(ec);
}

void Link::start() {
  readHeader();
}

void Link::readHeader() {
  // Each pending operation holds the Link by this pointer, so its owner may let go of it first; a
  // shared_ptr must therefore exist before start().
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(header_), [self](asio::error_code ec, size_t) {
    if (!self->open_) return;
    if (ec) {
      self->close(ec == asio::error::eof ? "" : "the connection failed: " + ec.message());
      return;
    }
    const std::optional<std::uint32_t> n =
        frameLength(std::span<const std::uint8_t, 4>(self->header_));
    if (!n) {
      self->close("netplay: closed the connection from " + self->peer_ +
                  ": a message announced a length of zero or over " + std::to_string(kMaxFrame) +
                  " bytes");
      return;
    }
    self->readBody(*n);
  });
}

void Link::readBody(std::uint32_t length) {
  body_.resize(length);
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(body_), [self](asio::error_code ec, size_t) {
    if (!self->open_) return;
    if (ec) {
      self->close(ec == asio::error::eof ? "" : "the connection failed: " + ec.message());
      return;
    }
    Decoded d = decode(self->body_);
    if (d.otherVersion) {
      if (self->onOtherVersion)
        self->onOtherVersion();
      else
        self->close("netplay: closed the connection from " + self->peer_ + ": " + d.error);
      return;
    }
    if (!d.message) {
      self->close("netplay: closed the connection from " + self->peer_ + ": " + d.error);
      return;
    }
    if (self->onMessage) self->onMessage(*d.message);
    // The callback may have closed the link.
    if (self->open_) self->readHeader();
  });
}

void Link::send(const Message& m) {
  if (!open_ || closeWhenSent_) return;
  outgoing_.push_back(encode(m));
  if (!writing_) writeNext();
}

void Link::writeNext() {
  if (outgoing_.empty()) {
    writing_ = false;
    if (closeWhenSent_) close("");
    return;
  }
  writing_ = true;
  auto self = shared_from_this();
  // Two writes must not overlap on one socket, and the buffer must live until the write is done,
  // so the frame stays at the front until then.
  asio::async_write(socket_, asio::buffer(outgoing_.front()), [self](asio::error_code ec, size_t) {
    if (!self->open_) return;
    if (ec) {
      self->close("the connection failed: " + ec.message());
      return;
    }
    self->outgoing_.pop_front();
    self->writeNext();
  });
}

void Link::closeAfterSending() {
  if (!open_) return;
  closeWhenSent_ = true;
  // A write under way reaches writeNext() by itself, which closes once the queue is empty.
  if (!writing_) writeNext();
}

void Link::close(const std::string& why) {
  if (!open_) return;
  open_ = false;
  if (!why.empty()) eng::log(why);
  asio::error_code ec;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
  // Moved out before the call, so that it runs once and clearing the members cannot destroy it
  // while it runs.
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  onMessage = nullptr;
  onOtherVersion = nullptr;
  if (closed) closed(why);
}

void Link::detach() {
  onClosed = nullptr;
  onMessage = nullptr;
  onOtherVersion = nullptr;
  close("");
}

}  // namespace netplay
