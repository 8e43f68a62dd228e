// TarnixApp: the window procedure, the console, the command line and the application's own
// notifications.
#include <cstring>
#include <deque>
#include <string>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

namespace {
constexpr int32_t kConsoleLineHeight = 14;
constexpr int32_t kConsoleInputY = 465;
constexpr int32_t kConsoleLeft = 4;
constexpr uint32_t kConsoleColour = 0xFFFFFFFF;

// Calls `draw`(line, y) for the console's lines from the newest up, the first at `bottom` - 30,
// while they fit. The line being typed keeps its own row: an output line that would fall on it
// stands above it instead, so that no amount of output covers what is typed.
template <class Draw>
void ForEachConsoleRow(const std::deque<std::string>& lines, int32_t bottom, Draw draw) {
  int32_t y = bottom - 30;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (y < kConsoleInputY + kConsoleLineHeight && y + kConsoleLineHeight > kConsoleInputY)
      y = kConsoleInputY - kConsoleLineHeight;
    draw(*it, y);
    y -= kConsoleLineHeight;
    if (y < -kConsoleLineHeight) break;
  }
}

// The typed line with its caret, cut at the front to the last characters that fit in `width`
// pixels as `measure` gives them: the end being typed always shows.
template <class Measure>
std::string ConsoleInputShown(const std::string& input, int32_t width, Measure measure) {
  const std::string shown = input + "_";
  // A shorter end is never wider: the first cut that fits is found by halving. The caret
  // itself always stays.
  size_t low = 0, high = shown.size() - 1;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (measure(shown.substr(middle)) > width)
      low = middle + 1;
    else
      high = middle;
  }
  return shown.substr(low);
}
}  // namespace

// ---------------------------------------------------------------- window procedure

LRESULT TarnixApp::StaticWindowProc(platform::WindowHandle window, uint32_t message, WPARAM wParam,
                                    LPARAM lParam) {
  if (message == platform::WM_NCCREATE) {
    const auto* create = reinterpret_cast<const platform::CreateStruct*>(lParam);
    if (create != nullptr && create->createParams != nullptr) {
      TarnixApp* app = static_cast<TarnixApp*>(create->createParams);
      app->window_ = window;
      SetCurrent(app);
    }
  }
  TarnixApp* app = Current();
  if (app == nullptr || app->window_ != window)
    return platform::DefWindowProc(window, message, wParam, lParam);
  LRESULT result = app->subclassManager_.IsEmpty()
                       ? app->WindowProc(message, wParam, lParam)
                       : app->subclassManager_.WindowProc(window, message, wParam, lParam);
  // The handle is dead from here on; the main loop ends when it sees it cleared.
  if (message == platform::WM_NCDESTROY) app->window_ = nullptr;
  return result;
}

LRESULT TarnixApp::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
  using namespace platform;
  const auto defaultResult = [&] { return DefWindowProc(window_, message, wParam, lParam); };
  switch (message) {
    case WM_CREATE:
      CenterWindow(window_);
      return defaultResult();
    case WM_DESTROY:
      Shutdown();
      appEvents_.RemoveListener(this);
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
      if (PluginRuns(PluginKind::kRenderer)) {
        renderer_->ResetDisplay();
        consoleFont_ = nullptr;
        FireDisplaySize();
        appEvents_.Fire(AppEvent(kAppEventWindowResized, 0, 0));
      }
      // The confinement is stretched over the client as the screen is, and a window manager
      // gives the client its new size when it gets to it, after the switch that asked for it.
      if (!IsRectEmpty(clipRect_)) SetCursorClip(askedClip_);
      return defaultResult();
    case WM_ACTIVATE:
      active_ = LoWord(wParam) != 0;
      // Laid again where the window stands now: a window manager may have moved it meanwhile.
      if (!IsRectEmpty(clipRect_)) {
        if (active_)
          SetCursorClip(askedClip_);
        else
          ClipCursor(nullptr);
      }
      return defaultResult();
    case WM_PAINT:
      if (PluginRuns(PluginKind::kRenderer)) {
        DrawFrame();
        ValidateRect(window_);
        return defaultResult();
      }
      if (consoleOpen_) {
        DrawConsole();
        ValidateRect(window_);
        return defaultResult();
      }
      PaintWithoutRenderer();
      return 0;
    case WM_CLOSE:
      RequestQuit(0);
      return 0;
    case WM_ERASEBKGND:
      return PluginRuns(PluginKind::kRenderer) ? 1 : defaultResult();
    case WM_SETCURSOR:
      if (LoWord(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
        SetCursor(cursorVisible_ ? ArrowCursor() : nullptr);
        return 1;
      }
      return defaultResult();
    case WM_COPYDATA:
      OnCopyData(lParam);
      return 1;
    case WM_GETICON:
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F11) ToggleConsole();
      if (!PluginRuns(PluginKind::kRenderer)) RepaintWindow();
      return defaultResult();
    case WM_CHAR:
      if (consoleOpen_) {
        OnConsoleChar(static_cast<uint32_t>(wParam));
        if (!PluginRuns(PluginKind::kRenderer)) RepaintWindow();
      }
      return defaultResult();
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN && PluginRuns(PluginKind::kRenderer)) {
        renderer_->ToggleFullscreen();
        FullscreenSwitched(*renderer_);
        if (!IsRectEmpty(clipRect_)) {
          Rect client{0, 0, askedClip_.Width(), askedClip_.Height()};
          SetCursorClip(client);
        }
        return defaultResult();
      }
      if (wParam == VK_LEFT) {
        SwitchRenderer(nullptr);
        return 0;
      }
      return defaultResult();
    default:
      return defaultResult();
  }
}

void TarnixApp::PaintWithoutRenderer() {
  if (window_ == nullptr) return;
  platform::Rect client;
  platform::GetClientRect(window_, &client);
  platform::FillWindowRect(window_, client, 0x000000);
  platform::ValidateRect(window_);
}

// Only the program's own socket delivers WM_COPYDATA (the platform drops datagrams from
// senders outside this user's runtime folder), so "[set]" texts come from the log viewer.
void TarnixApp::OnCopyData(LPARAM lParam) {
  const auto* data = reinterpret_cast<const platform::CopyDataStruct*>(lParam);
  if (data == nullptr || data->lpData == nullptr || data->cbData == 0) return;
  // The sender includes the terminating zero; a text without one is taken whole, and one
  // with an early zero ends there.
  const char* bytes = static_cast<const char*>(data->lpData);
  const size_t length = strnlen(bytes, data->cbData);
  const std::string text(bytes, length);
  if (text.compare(0, 5, "[set]") != 0) return;
  const size_t eq = text.find('=', 5);
  if (eq == std::string::npos) return;
  // The registry bounds what a sender can make it hold, and logs what it refuses.
  if (registry_.Set(text.substr(5, eq - 5), text.substr(eq + 1))) RepaintWindow();
}

void TarnixApp::FireDisplaySize() {
  if (!PluginRuns(PluginKind::kRenderer)) return;
  DeviceEvent event;
  event.type = kDeviceEventDisplaySize;
  event.a = renderer_->GetWidth();
  event.b = renderer_->GetHeight();
  deviceEvents_.Fire(event);
}

// ---------------------------------------------------------------- application events

bool TarnixApp::OnAppEvent(const AppEvent& event) {
  switch (event.type) {
    case kAppEventRendererSwitched:
      FireDisplaySize();
      break;
    case kAppEventWindowResized: {
      DeviceEvent device;
      device.type = kDeviceEventAfterResize;
      deviceEvents_.Fire(device);
      break;
    }
    case kAppEventConsoleLine:
      OnConsoleLine(event.text);
      break;
    default:
      break;
  }
  return false;
}

namespace {

// A renderer named on the console must be a plain file of the program folder: a path would
// let a typed line load any library on the machine.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

void TarnixApp::OnConsoleLine(const std::string& line) {
  if (line == "quit") {
    RequestQuit(0);
    return;
  }
  const size_t eq = line.find('=');
  if (eq != std::string::npos) {
    if (eq > 0) {
      const std::string name = line.substr(0, eq);
      const std::string value = line.substr(eq + 1);
      if (registry_.Set(name, value))
        console_.Print("%s set to %s", name.c_str(), value.c_str());
      else
        console_.Print("%s not set: too long, or the registry is full", name.c_str());
    }
    return;
  }
  static const std::string kSwitchRenderer = "SwitchRenderer ";
  if (line.compare(0, kSwitchRenderer.size(), kSwitchRenderer) == 0) {
    const std::string file = line.substr(kSwitchRenderer.size());
    if (!IsPlainFileName(file)) {
      console_.Print("SwitchRenderer takes a file name of the program folder");
      LogWarning("TarnixApp::OnAppEvent SwitchRenderer refused %s", file.c_str());
      return;
    }
    const std::string path = AppPath("%s", file.c_str());
    SwitchRenderer(path.c_str());
    return;
  }
  if (line.find("set") != std::string::npos) {
    for (const auto& [name, value] : registry_.Variables())
      console_.Print("%s=%s", name.c_str(), value.c_str());
  }
}

// ---------------------------------------------------------------- console

void TarnixApp::OnConsoleChar(uint32_t character) {
  if (character == 13) {
    appEvents_.Fire(AppEvent(kAppEventConsoleLine, consoleInput_, 0, 0));
    consoleInput_.clear();
  } else if (character == 8) {
    if (!consoleInput_.empty()) consoleInput_.pop_back();
  } else if (character >= 32 && character <= 255) {
    consoleInput_.push_back(static_cast<char>(character));
  }
}

void TarnixApp::ToggleConsole() {
  consoleOpen_ = !consoleOpen_;
  if (consoleOpen_) {
    // Keys reach the window as characters while the input device is released.
    input_->Shutdown();
    if (!PluginRuns(PluginKind::kRenderer)) RepaintWindow();
  } else {
    input_->Init(&IEnvironment::Instance(), window_);
  }
}

void TarnixApp::DrawConsole() {
  if (!PluginRuns(PluginKind::kRenderer)) {
    DrawConsoleOnWindow();
    return;
  }
  if (consoleFont_ == nullptr) {
    // Fetched lazily: the overlay appears from the next frame on.
    consoleFont_ = renderer_->GetSystemFont();
    return;
  }
  renderer_->SetBlendMode(kBlendAlphaTest);
  // The renderer draws on its screen, which is stretched over the client: with a larger client
  // (full screen) the client's bottom lies below the screen's, where nothing shows.
  platform::Rect client;
  if (window_ != nullptr) platform::GetClientRect(window_, &client);
  const int32_t bottom = renderer_->GetHeight() > 0 ? renderer_->GetHeight() : client.bottom;
  const int32_t width = renderer_->GetWidth() > 0 ? renderer_->GetWidth() : client.right;
  IFont* font = consoleFont_;
  ForEachConsoleRow(console_.Lines(), bottom, [&](const std::string& line, int32_t y) {
    renderer_->DrawText(font, kConsoleLeft, y, line, kConsoleColour);
  });
  const std::string input = ConsoleInputShown(consoleInput_, width - 2 * kConsoleLeft,
                                              [font](const std::string& text) { return font->GetTextWidth(text); });
  renderer_->DrawText(font, kConsoleLeft, kConsoleInputY, input, kConsoleColour);
}

void TarnixApp::DrawConsoleOnWindow() {
  if (window_ == nullptr) return;
  using namespace platform;
  Rect client;
  GetClientRect(window_, &client);
  FillWindowRect(window_, client, 0x000000);
  ForEachConsoleRow(console_.Lines(), client.bottom, [&](const std::string& line, int32_t y) {
    DrawWindowText(window_, Rect{client.left, y, client.right, y + kConsoleLineHeight}, line, 0xFFFFFF, DT_SINGLELINE);
  });
  const std::string input = ConsoleInputShown(consoleInput_, client.Width(), &WindowTextWidth);
  DrawWindowText(window_, Rect{client.left, kConsoleInputY, client.right, kConsoleInputY + kConsoleLineHeight}, input,
                 0xFFFFFF, DT_SINGLELINE);
}

// ---------------------------------------------------------------- command line

void TarnixApp::ParseCommandLine() {
  commandLine_ = platform::CommandLineText();
  arguments_.clear();
  std::string token;
  const std::string& text = commandLine_;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t close = text.find('"', i + 1);
      if (close == std::string::npos) {
        token += text.substr(i + 1);
        break;
      }
      token += text.substr(i + 1, close - i - 1);
      arguments_.push_back(token);
      token.clear();
      i = close;
    } else if (c == ' ') {
      if (!token.empty()) arguments_.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) {
    arguments_.push_back(token);
    static const std::string kLogSwitch = "/log:";
    if (token.compare(0, kLogSwitch.size(), kLogSwitch) == 0) {
      std::vector<std::string> channels;
      SplitString(channels, token.substr(kLogSwitch.size()), ',');
      for (const std::string& channel : channels) logger_.SetChannel(channel, true);
    }
  }
}
