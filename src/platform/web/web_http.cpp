/*
 * Carries the game's requests to the browser's fetch and brings each answer back to the callback
 * passed with it. Start parks the callback in m_Waiting under the request's id and hands that id
 * to the page; the page returns it through runner_web_http_done, and Arrive uses it to find the
 * callback again. s_Current links that plain C entry point to the registered object, so an answer
 * that arrives when none is registered is dropped.
 */
#include "platform/web/web_http.h"

#include <emscripten.h>

#include <string>

namespace platform {

namespace {

// Not owned. The constructor sets it, so the last WebHttp built receives the answers.
WebHttp* s_Current = nullptr;

// Starts a fetch; its answer (bounded to maxBytes, cut off after timeoutMs)
// comes back through runner_web_http_done. The page sends no cookies and
// follows no redirect, so a board server sees only what the game sends.
EM_JS(void, runner_web_http_fetch,
      (double id, const char* method, const char* url, const char* body, int timeoutMs, int maxBytes), {
          const verb = UTF8ToString(method);
          const done = (status, text, why) => {
              Module.ccall("runner_web_http_done", null, [ "number", "number", "string", "string" ],
                           [ id, status, text, why ]);
          };
          const abort = typeof AbortController !== "undefined" ? new AbortController() : null;
          const timer = setTimeout(() => { if (abort) abort.abort(); }, timeoutMs);
          const init = {
              method : verb,
              headers : {"Content-Type" : "application/json", "Accept" : "application/json"},
              credentials : "omit",
              redirect : "error",
              signal : abort ? abort.signal : undefined
          };
          if (verb === "POST") init.body = UTF8ToString(body);
          let settled = false;
          const finish = (status, text, why) => {
              if (settled) return;
              settled = true;
              clearTimeout(timer);
              done(status, text, why);
          };
          fetch(UTF8ToString(url), init)
              .then(async (answer) => {
                  const reader = answer.body ? answer.body.getReader() : null;
                  const parts = [];
                  let size = 0;
                  if (reader) {
                      for (;;) {
                          const part = await reader.read();
                          if (part.done) break;
                          size += part.value.length;
                          // Checked before the chunk is kept: with a limit of 65536, chunks of
                          // 40000 and 30000 bytes make 70000 and end the request, while exactly
                          // 65536 passes.
                          if (size > maxBytes) {
                              reader.cancel();
                              finish(0, "", "answer too long");
                              return;
                          }
                          parts.push(part.value);
                      }
                  }
                  const all = new Uint8Array(size);
                  let at = 0;
                  for (const p of parts) {
                      // Joined before decoding, so a UTF-8 character split between two chunks
                      // still reads correctly.
                      all.set(p, at);
                      at += p.length;
                  }
                  finish(answer.status, new TextDecoder().decode(all), "");
              })
              .catch((e) => finish(0, "", abort && abort.signal.aborted ? "timed out" : "no network"));
      });

}  // namespace

WebHttp::WebHttp() { s_Current = this; }

WebHttp::~WebHttp() {
    // A newer object may have registered itself already, and its registration must survive.
    if (s_Current == this) s_Current = nullptr;
}

void WebHttp::Start(std::uint64_t id, const HttpRequest& request, Done done) {
    // emplace keeps an existing entry, so an id must not be reused while its request waits.
    m_Waiting.emplace(id, std::move(done));
    // The page's side copies the strings before this returns, so the request need not outlive the
    // call. A double holds ids exactly up to 2^53.
    runner_web_http_fetch(static_cast<double>(id), request.method.c_str(), request.url.c_str(), request.body.c_str(),
                          static_cast<int>(request.timeoutSeconds * 1000.0f),
                          static_cast<int>(request.maxResponseBytes));
}

void WebHttp::Arrive(double id, int status, const char* body, const char* error) {
    if (!s_Current) return;  // the engine that asked is gone
    auto it = s_Current->m_Waiting.find(static_cast<std::uint64_t>(id));
    if (it == s_Current->m_Waiting.end()) return;
    Done done = std::move(it->second);
    // Taken out before the callback runs: done may start another request, and that insertion could
    // rehash the map and invalidate the iterator.
    s_Current->m_Waiting.erase(it);
    HttpResponse response;
    response.status = status;
    if (status == 0)
        response.error = error ? error : "no network";
    else
        response.body = body ? body : "";
    done(static_cast<std::uint64_t>(id), std::move(response));
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_http_done(double id, int status, const char* body,
                                                          const char* error) {
    platform::WebHttp::Arrive(id, status, body, error);
}
