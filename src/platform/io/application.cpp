/*
 * Keeps application-wide settings in one engine system, reached through State(), and opens web
 * addresses in the user's browser. Frame rates are normalised when set, so pacedFrameRate only has
 * to pick the first positive one. OpenURL checks the address first, then either records it in a
 * headless run or launches a helper process.
 */
#include "platform/io/application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {

class AppState final : public EngineSystem {
public:
    // -1 means not set; the setters store it for zero and negative rates too.
    int targetFrameRate = -1;
    int frameRateOverride = -1;
#ifdef __EMSCRIPTEN__
    bool canQuit = false;  // a page cannot close itself
#else
    bool canQuit = true;
#endif
    std::vector<std::string> openedUrls;
};

AppState& State() { return Engine::Get().System<AppState>(); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only text is folded, and only ASCII letters, so the prefix must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Hands the address to xdg-open as one argument, with no shell in between.
// The intermediate child exits at once so the browser helper is adopted by
// init and never lingers as our zombie.
bool LaunchBrowser(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__)
    std::string program = "xdg-open";
    // Built before the fork, so the grandchild has nothing left to do but exec.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait before the child is reaped, so it is retried. The wait is
    // short, as the child exits right after its own fork.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means the second fork worked. Whether xdg-open ran is not known here, since its exit
    // code 127 goes to a process nobody here waits for.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    return false;
#endif
}

}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }

int Application::frameRateOverride() { return State().frameRateOverride; }

void Application::SetFrameRateOverride(int framesPerSecond) {
    State().frameRateOverride = framesPerSecond > 0 ? framesPerSecond : -1;
}

int Application::pacedFrameRate(int platformDefault) {
    const AppState& s = State();
    // The override wins over the game's target: with target 60 and override 30 the result is 30,
    // and setting the override to 0 brings back 60.
    if (s.frameRateOverride > 0) return s.frameRateOverride;
    if (s.targetFrameRate > 0) return s.targetFrameRate;
    return platformDefault;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::canQuit() { return State().canQuit; }

void Application::SetCanQuit(bool canQuit) { State().canQuit = canQuit; }

bool Application::IsOpenableUrl(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    // Refuses spaces and control characters. The unsigned cast lets UTF-8 bytes of 0x80 and above
    // through; as signed chars they would be negative and fail the test.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsOpenableUrl(url)) {
        Log::Warning("[app] Refusing to open \"" + address + "\": only http and https addresses are opened.");
        return false;
    }
    // Comes after the address check, so openedUrls holds accepted addresses only.
    if (Engine::Get().config().headless) {
        State().openedUrls.push_back(address);
        Log::Info("[app] Would open " + address + " (headless).");
        return true;
    }
    if (!LaunchBrowser(address)) {
        Log::Warning("[app] Unable to open " + address + " in the browser.");
        return false;
    }
    return true;
}

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::Web;
#else
    return RuntimePlatform::Desktop;
#endif
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    // The platform is fixed at compile time, so a web build counts as not mobile even in a phone's
    // browser.
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

}  // namespace platform
