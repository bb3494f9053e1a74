#include "framework/web_client.h"

#include <memory>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/web.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string WebClient::HOST() {
  std::string url = eng::Prefs::GetString(kServerUrlSetting);
  if (url.empty()) url = defaultHost;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void WebClient::PostRequest(const std::string& api, const nlohmann::ordered_json& Obj,
                           framework::DelegateHttpRequest Callback, std::function<void()> errorAction, bool) {
  const std::string body = Obj.dump();
  const std::string host = HOST();
  const std::string url = host + api;
  eng::Log::Info("== HTTP REQUEST ==");
  eng::Log::Info("URL:" + url);
  eng::Log::Info("data:" + body + "\n");
  if (host.empty()) {
    eng::Log::Info("no game server is set (\"server_url\"): the request is not sent");
    if (errorAction) errorAction();
    return;
  }
  if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) {
    eng::Log::Error("the setting \"server_url\" is not an http(s) address: " + host.substr(0, 200));
    if (errorAction) errorAction();
    return;
  }
  StartCoroutine(Post(url, body, std::move(Callback), std::move(errorAction)));
}

eng::Routine WebClient::Post(std::string url, std::string body, framework::DelegateHttpRequest callback,
                            std::function<void()> errorAction) {
  eng::Web::Request req;
  req.method = "POST";
  req.url = url;
  req.body = std::move(body);
  req.headers = {{"Content-Type", "application/json"}, {"Token", _token}};
  req.timeoutSeconds = kTimeoutSeconds;
  req.maxBodyBytes = kMaxAnswerBytes;
  ++pending_;
  std::shared_ptr<const eng::Web::Response> www = eng::Web::Send(std::move(req));
  // the predicate holds a plain pointer: `www` keeps the answer alive for the whole routine
  const eng::Web::Response* answer = www.get();
  co_await eng::WaitUntil([answer] { return answer->done; });
  --pending_;
  const std::string& text = www->body;
  eng::Log::Info("== HTTP RESPONSE ==");
  eng::Log::Info(std::string("isDone:") + TrueFalse(www->done));
  eng::Log::Info(std::string("error:") + TrueFalse(www->networkError) + " " + www->error);
  eng::Log::Info("www.downloadHandler.text.length==>" + std::to_string(text.size()));
  eng::Log::Info("www.downloadHandler.text:" + text + "\n");
  try {
    if (!www->done) {
      eng::Log::Error(std::string("Http请求失败，失败信息：Req.isDone =") + TrueFalse(www->done));
      if (errorAction) errorAction();
    } else if (www->networkError) {
      eng::Log::Error("Http请求失败，失败信息：Req.error = " + www->error);
      if (errorAction) errorAction();
    } else {
      eng::Log::Info("recieve==>" + text);
      if (callback) callback(text);
    }
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Http请求处理异常：") + e.what());
  } catch (...) {
    eng::Log::Error("Http请求处理异常");
  }
}
