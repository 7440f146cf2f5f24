// Opening a link in the browser or the store app.
//
// Only web pages (http, https) and store pages (market) are opened; anything
// else a scene could name (javascript:, file:, intent:, tel:, a local path) is
// refused with a warning, so a bad link setting cannot run code or reach the
// file system. Schemes compare without case, as URL schemes do, so "HTTPS://"
// and "MARKET://" are the same as their lower-case forms. The link goes to the
// system's opener as it is (never through a shell).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jp {

class Log;

class LinkBackend {
 public:
  virtual ~LinkBackend() = default;
  // Hands the URL to the system; false with a reason when that failed.
  virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
};

// Empty when `url` may be opened, else why not (for the warning).
std::string UrlRefusal(std::string_view url);

class UrlOpener {
 public:
  static constexpr std::size_t kMaxLength = 2048;

  explicit UrlOpener(Log& log) : log_(log) {}

  // True when the link was handed on (or recorded, without a backend).
  bool Open(std::string_view url);

  // Non-owning; null records instead of opening.
  void SetBackend(LinkBackend* backend) { backend_ = backend; }
  // Links accepted while no backend was set, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  Log& log_;
  LinkBackend* backend_ = nullptr;
  std::vector<std::string> opened_;
};

}  // namespace jp
