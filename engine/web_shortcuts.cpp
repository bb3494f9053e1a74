// Get and Post: a Request filled in and handed to Send. One definition for every platform; each
// platform's transport (engine/web.cpp on the desktop, engine/web_fetch.cpp in the browser)
// defines Send.
#include "engine/web.h"

namespace eng::Web {

std::shared_ptr<const Response> Get(std::string url, Headers headers, Callback done, float timeoutSeconds) {
  Request r;
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(done));
}

std::shared_ptr<const Response> Post(std::string url, std::string body, Headers headers, Callback done,
                                     float timeoutSeconds) {
  Request r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(done));
}

}  // namespace eng::Web
