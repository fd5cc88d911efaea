/*
 * Moves framed messages over TCP with asio, and accepts the connections that carry them. Reading
 * is a loop of callbacks: four header bytes give the length, the body is read and decoded, the
 * message is delivered, and the next header is awaited. Writing is a second loop that takes one
 * frame at a time from a queue. Both end when close() has run, since each callback first checks
 * isOpen().
 */
#include "netplay/link.h"

#include <algorithm>
#include <span>

#include "engine/core/log.h"
#include "netplay/network.h"

namespace netplay {

Link::Link(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {
  asio::error_code ec;
  const auto remote = socket_.remote_endpoint(ec);
  if (!ec) {
    address_ = remote.address().to_string();
    peer_ = address_ + ":" + std::to_string(remote.port());
  }
  // Sends small frames at once instead of letting TCP hold them back to be merged with later ones.
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
}

Link::~Link() {
  asio::error_code ec;
  socket_.close(ec);
}

// Reading cannot begin in the constructor, because self() needs a shared_ptr that already owns the
// link.
void Link::start() {
  beginKeepalive();
  readHeader();
}

void Link::readHeader() {
  // Held by the callback, so the link stays alive while a read is pending.
  auto self = this->self();
  asio::async_read(socket_, asio::buffer(header_), [self](asio::error_code ec, size_t) {
    if (!self->isOpen()) return;
    if (ec) {
      // An end of stream between frames is an ordinary goodbye and gets no reason.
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
  auto self = this->self();
  asio::async_read(socket_, asio::buffer(body_), [self](asio::error_code ec, size_t) {
    if (!self->isOpen()) return;
    if (ec) {
      self->close(ec == asio::error::eof ? "" : "the connection failed: " + ec.message());
      return;
    }
    self->deliver(decode(self->body_));
    // The receiver may have closed the link while handling the message. Reading on only now also
    // keeps body_ untouched until it has been decoded.
    if (self->isOpen()) self->readHeader();
  });
}

void Link::send(const Message& m) {
  if (!isOpen() || closeWhenSent_) return;
  std::vector<std::uint8_t> frame = encode(m);
  // The frame being written counts until it is done. With 262100 bytes queued, a frame of 44 just
  // fits the 262144 allowed, and one of 45 closes the link.
  if (queued_ + frame.size() > kMaxQueued) {
    close("netplay: closed the connection with " + peer_ + ": more than " +
          std::to_string(kMaxQueued / 1024) + " KB waiting to be sent (it does not read)");
    return;
  }
  queued_ += frame.size();
  outgoing_.push_back(std::move(frame));
  sent();
  // Only one write may run at a time, or the bytes of two frames could mix. A running write picks
  // up the new frame when it finishes.
  if (!writing_) writeNext();
}

void Link::writeNext() {
  if (outgoing_.empty()) {
    writing_ = false;
    if (closeWhenSent_) close("");
    return;
  }
  writing_ = true;
  auto self = this->self();
  asio::async_write(socket_, asio::buffer(outgoing_.front()), [self](asio::error_code ec, size_t) {
    if (!self->isOpen()) return;
    if (ec) {
      self->close("the connection failed: " + ec.message());
      return;
    }
    // Removed only after the write, because asio reads straight from the queued bytes without
    // owning them.
    self->queued_ -= self->outgoing_.front().size();
    self->outgoing_.pop_front();
    self->writeNext();
  });
}

void Link::closeAfterSending() {
  if (!isOpen()) return;
  closeWhenSent_ = true;
  // An idle link has an empty queue and closes right here; otherwise the running write closes it
  // after the last frame.
  if (!writing_) writeNext();
}

void Link::close(const std::string& why) {
  // Only the first call counts, so the reason passed on is the first one.
  if (!isOpen()) return;
  asio::error_code ec;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
  markClosed(why);
}

TcpListener::TcpListener(std::string bind, std::uint16_t port)
    : bind_(std::move(bind)), port_(port), acceptor_(io()), retry_(io()) {}

TcpListener::~TcpListener() {
  close();
}

bool TcpListener::open(std::string& error) {
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(bind_, ec);
  if (ec) {
    error = "not an address to listen on: " + bind_;
    return false;
  }
  const asio::ip::tcp::endpoint at(address, port_);
  acceptor_.open(at.protocol(), ec);
  // Each step runs only if the ones before it succeeded, so ec keeps the first failure for the
  // message.
  if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(at, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + bind_ + ":" + std::to_string(port_) + ": " + ec.message();
    asio::error_code ignored;
    acceptor_.close(ignored);
    return false;
  }
  port_ = acceptor_.local_endpoint(ec).port();
  accept();
  return true;
}

void TcpListener::close() {
  asio::error_code ec;
  acceptor_.close(ec);
  retry_.cancel();
}

void TcpListener::accept() {
  acceptor_.async_accept([this](asio::error_code ec, asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (!ec) {
      // A success resets the delay. Failures in a row wait 50, 100, 200, 400, 800 and then 1000 ms
      // each time.
      backoff_ = std::chrono::milliseconds(0);
      if (onChannel) onChannel(std::make_shared<Link>(std::move(socket)));
      accept();
      return;
    }
    // Out of descriptors, most often: trying again at once would spin until they come back.
    backoff_ =
        std::clamp(backoff_ * 2, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
    eng::log("netplay: cannot accept a connection (" + ec.message() + "); trying again in " +
             std::to_string(backoff_.count()) + " ms");
    retry_.expires_after(backoff_);
    retry_.async_wait([this](asio::error_code e) {
      // close() cancels the timer, which arrives here as an error and ends the loop.
      if (!e && acceptor_.is_open()) accept();
    });
  });
}

}  // namespace netplay
