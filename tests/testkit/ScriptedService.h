#pragma once
// The web service as the program's transport sees it, scripted per script path: each request to
// a path takes that path's next answer, the last one repeating; a path without answers gets no
// answer at all (status 0, empty text, as after three failed attempts). Every request is kept.
// A hook runs inside each request, while the caller is blocked, as a slow service would.
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <vector>

#include "net/HttpTransport.h"

class ScriptedService final : public HttpTransport {
 public:
  struct Request {
    QString path, body;
  };
  std::vector<Request> requests;
  std::function<void(const Request&)> duringRequest;

  // An answer of a working service, status 200.
  void answer(const QString& path, const QString& text) { answers_[path].push_back({text, 200, false}); }
  void answer(const QString& path, const HttpResult& result) { answers_[path].push_back(result); }
  void clear(const QString& path) {
    answers_.erase(path);
    served_.erase(path);
  }

  std::vector<Request> requestsTo(const QString& path) const {
    std::vector<Request> found;
    for (const Request& r : requests)
      if (r.path == path) found.push_back(r);
    return found;
  }

  HttpResult post(const QString& address, const QString& body) override {
    const Request request{QUrl(address).path(), body};
    requests.push_back(request);
    if (duringRequest) duringRequest(request);
    auto it = answers_.find(request.path);
    if (it == answers_.end() || it->second.empty()) return HttpResult{};
    size_t& next = served_[request.path];
    const HttpResult& result = it->second[std::min(next, it->second.size() - 1)];
    ++next;
    return result;
  }

 private:
  std::map<QString, std::vector<HttpResult>> answers_;
  std::map<QString, size_t> served_;
};
