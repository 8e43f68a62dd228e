// Platform window contract: the main window, its message procedure chain and pump, the
// cursor, the clipboard and the bare window surface.
//
// The application was written against window messages: a window procedure receives
// numbered messages with two word-sized parameters, code may replace that procedure
// (subclassing), a create hook sees every window as it is made, and the main loop pumps
// the queue. This header gives that model on top of SDL2. The message and key numbers keep
// their customary values, written here as the project's own constants.
//
// Depends on nothing but the standard library; the implementation (SdlWindow*.cpp) is the
// only code that sees SDL. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// ---------------------------------------------------------------- basic types
struct PlatformWindow;                  // opaque; lives in the implementation
using WindowHandle = PlatformWindow*;   // null: no window
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WindowProcedure = LRESULT (*)(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};
struct Point {
  int32_t x = 0, y = 0;
};

inline bool IsRectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline constexpr uint16_t LoWord(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
inline constexpr LPARAM MakeLParam(int32_t low, int32_t high) {
  return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                                   ((static_cast<uint32_t>(high) & 0xFFFF) << 16)));
}
// Signed coordinates packed in a message's lParam.
inline constexpr int32_t XFromLParam(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
inline constexpr int32_t YFromLParam(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

// ---------------------------------------------------------------- message numbers
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_GETICON = 0x007F;
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
inline constexpr uint32_t WM_USER = 0x0400;

// WM_ACTIVATE low word of wParam
inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;
inline constexpr uint32_t WA_CLICKACTIVE = 2;
// WM_SIZE wParam
inline constexpr uint32_t SIZE_RESTORED = 0;
// WM_SETCURSOR low word of lParam: the hit-test area
inline constexpr uint32_t HTCLIENT = 1;
// mouse message wParam flags
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;
inline constexpr int32_t WHEEL_DELTA = 120;
// key message lParam bits
inline constexpr uint32_t KF_ALTDOWN_BIT = 1u << 29;
inline constexpr uint32_t KF_REPEAT_BIT = 1u << 30;
inline constexpr uint32_t KF_UP_BIT = 1u << 31;

// window and class styles
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;

// ---------------------------------------------------------------- virtual-key numbers
inline constexpr uint32_t VK_LBUTTON = 0x01;
inline constexpr uint32_t VK_RBUTTON = 0x02;
inline constexpr uint32_t VK_MBUTTON = 0x04;
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;  // Alt
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
inline constexpr uint32_t VK_LWIN = 0x5B;
inline constexpr uint32_t VK_RWIN = 0x5C;
inline constexpr uint32_t VK_APPS = 0x5D;
inline constexpr uint32_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
inline constexpr uint32_t VK_F1 = 0x70;  // ..VK_F12 = 0x7B
inline constexpr uint32_t VK_F2 = 0x71;
inline constexpr uint32_t VK_F3 = 0x72;
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_F5 = 0x74;
inline constexpr uint32_t VK_F6 = 0x75;
inline constexpr uint32_t VK_F7 = 0x76;
inline constexpr uint32_t VK_F8 = 0x77;
inline constexpr uint32_t VK_F9 = 0x78;
inline constexpr uint32_t VK_F10 = 0x79;
inline constexpr uint32_t VK_F11 = 0x7A;
inline constexpr uint32_t VK_F12 = 0x7B;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
inline constexpr uint32_t VK_OEM_1 = 0xBA;       // ;
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;    // =
inline constexpr uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint32_t VK_OEM_2 = 0xBF;       // /
inline constexpr uint32_t VK_OEM_3 = 0xC0;       // `
inline constexpr uint32_t VK_OEM_4 = 0xDB;       // [
inline constexpr uint32_t VK_OEM_5 = 0xDC;       // backslash
inline constexpr uint32_t VK_OEM_6 = 0xDD;       // ]
inline constexpr uint32_t VK_OEM_7 = 0xDE;       // '

// ---------------------------------------------------------------- message records
// What a window procedure receives with WM_NCCREATE and WM_CREATE (lParam points to it).
struct CreateStruct {
  void* createParams = nullptr;  // the creation parameter given to CreateAppWindow
  const char* title = nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0;  // window (frame) rectangle
  uint32_t style = 0;
};

// What WM_COPYDATA's lParam points to while the message is handled.
struct CopyDataStruct {
  uintptr_t dwData = 0;
  uint32_t cbData = 0;  // bytes at lpData
  const void* lpData = nullptr;
};

// A queued message as the pump hands it out.
struct Message {
  WindowHandle window = nullptr;
  uint32_t message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;  // milliseconds since the video layer started
};

// ---------------------------------------------------------------- windows
struct WindowParams {
  std::string className = "TarnixWndClass";
  std::string title;
  int32_t clientWidth = 800;
  int32_t clientHeight = 600;
  uint32_t style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  int32_t x = 0, y = 0;                 // frame position on the screen
  WindowProcedure procedure = nullptr;  // null: DefWindowProc
  void* createParams = nullptr;         // handed to WM_NCCREATE / WM_CREATE
};

// Creates an OpenGL-capable SDL window. Create-window callbacks run first (the window has
// its handle and procedure then), then WM_NCCREATE and WM_CREATE are sent synchronously
// through the window's procedure; WM_NCCREATE answering 0 or WM_CREATE answering -1
// destroys the window again and gives null. A visible style shows the window and sends
// WM_ACTIVATE(WA_ACTIVE). Null (one log line) when SDL cannot make the window.
WindowHandle CreateAppWindow(const WindowParams& params);

// Sends WM_ACTIVATE(WA_INACTIVE), WM_DESTROY and WM_NCDESTROY, then frees the window and
// clears `window`. False for a handle that is not a live window.
bool DestroyWindow(WindowHandle& window);

// The SDL_Window behind the handle (as void*), for a renderer or input plug-in that talks
// to SDL itself; null for a dead handle and once the display is lost.
void* NativeWindow(WindowHandle window);

// The display can go away under the running program (the X server ends). The video layer
// reports it here: one log line; NativeWindow answers null from then on, and the next pump
// destroys every window as DestroyWindow does (WM_ACTIVATE 0, WM_DESTROY, WM_NCDESTROY),
// without the video layer, which cannot be reached any more. The program ends through its
// window's destruction then, as when it is closed. Tests call it for a display that cannot go.
void DisplayLost();
bool IsDisplayLost();

// True for a live window handle; every function below ignores other handles.
bool IsWindow(WindowHandle window);
// The first window created and still alive (the program's main window), or null.
WindowHandle MainWindow();

// Subclassing: sets the procedure and returns the one in place before (null on failure).
WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure);
WindowProcedure GetWindowProcedure(WindowHandle window);

// Runs the window's current procedure at once; 0 for a dead handle.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Queues a message for the pump; false for a dead handle.
bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT: the pump hands it out once the queue before it is empty.
void PostQuitMessage(int exitCode);

// The default handling: WM_NCCREATE 1; WM_CLOSE destroys the window; WM_PAINT validates;
// WM_ERASEBKGND fills the surface black and gives 1; WM_SETCURSOR in the client area sets
// the arrow cursor and gives 1; everything else 0.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Window rectangle (frame, screen coordinates) and client rectangle (0, 0, w, h).
bool GetWindowRect(WindowHandle window, Rect* rect);
bool GetClientRect(WindowHandle window, Rect* rect);
// Client origin in screen coordinates.
bool ClientToScreen(WindowHandle window, Point* point);
// The client's place and size on the screen as the window system has them now. GetClientRect
// answers the size asked for at once; a window manager gives it when it gets to it, and
// pointer positions are reported in the window's coordinates as it stands.
bool GetClientPlace(WindowHandle window, Rect* screenRect);
// Moves the window frame to (x, y); with `resize`, sets the client size to w x h.
bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t w, int32_t h, bool resize);
// Centres the window frame on the screen (integer halves of the differences).
bool CenterWindow(WindowHandle window);
// Full screen on: the client covers the whole display the window stands on, without a frame.
// Off: the window is back at the place and size it had before. Under a window manager that
// keeps a full-screen state the manager is asked, and the new size may come later, told by
// WM_SIZE as any size change; the window's own size and place answer what was asked at once.
// False (one log line) when the display cannot be read or the switch is refused.
bool SetWindowFullScreen(WindowHandle window, bool on);
bool IsWindowFullScreen(WindowHandle window);
bool ShowWindow(WindowHandle window, bool show);
// Size of the desktop (first display).
bool GetScreenSize(int32_t* width, int32_t* height);

// Painting: InvalidateRect marks the window for painting; the pump delivers one WM_PAINT
// when the queue is empty. UpdateWindow sends the pending WM_PAINT at once. ValidateRect
// clears the mark (so does taking the WM_PAINT out of the pump).
bool InvalidateRect(WindowHandle window);
bool ValidateRect(WindowHandle window);
bool UpdateWindow(WindowHandle window);
bool IsPaintPending(WindowHandle window);

// ---------------------------------------------------------------- the pump
// Takes the next message if one is there: queued messages first, then WM_QUIT, then a
// pending WM_PAINT. SDL events become messages on the way (keys, text, mouse, focus, size,
// exposure, close); datagrams on the program socket are sent to the main window as
// WM_COPYDATA before it returns. With `remove` false the message stays queued.
bool PeekMessage(Message* message, bool remove);
// Waits up to `timeoutMs` for a message and takes it. Gives 0 for WM_QUIT, 1 otherwise;
// after the timeout with nothing there the message is WM_NULL (and the result 1).
int GetMessage(Message* message, int timeoutMs = 50);
// Hands the message to its window's current procedure.
LRESULT DispatchMessage(const Message& message);
// Characters are made while events are read, so this does nothing.
inline bool TranslateMessage(const Message&) { return false; }
// There are no dialog windows here.
inline bool IsDialogMessage(WindowHandle, const Message&) { return false; }
// Drops every queued message and the pending WM_QUIT (for tests and a new start).
void ClearMessageQueue();

// Virtual-key number of an SDL keycode, 0 for keys without one (exposed for tests).
uint32_t VirtualKeyFromSdlKeycode(int32_t sdlKeycode);

// ---------------------------------------------------------------- cursor
using CursorHandle = void*;
// The system arrow cursor; never null once video runs.
CursorHandle ArrowCursor();
// A null cursor hides the pointer, any other shows the arrow.
void SetCursor(CursorHandle cursor);
void ShowCursor(bool show);
// Confines the pointer to `screenRect` (screen coordinates) within the main window; null
// releases it. The confinement moves with the window, and only its part that lies within the
// window and on the screen's coordinates holds the pointer (the X server refuses any other):
// of a window pushed off the screen's top left corner, the part still on the screen.
bool ClipCursor(const Rect* screenRect);
// Where the pointer is on the screen now, as the window system has it; false without video.
bool GetCursorPos(Point* screenPoint);
// Puts the pointer at the client point (x, y) of the window, also while ClipCursor confines it;
// the window system then reports it there as if it had moved. False without such a window.
bool WarpCursor(WindowHandle window, int32_t x, int32_t y);

// ---------------------------------------------------------------- clipboard, GUI settings
// Clipboard text in Latin-1 (converted to and from the clipboard's UTF-8).
bool SetClipboardText(const std::string& latin1);
std::string GetClipboardText();
// The double-click time in milliseconds (500).
uint32_t DoubleClickTime();
// Milliseconds since the video layer started (tick count).
uint32_t TickCount();
// A fixed table of the system colours 0..30 as 0x00RRGGBB (number 25 and others outside
// the table give 0).
uint32_t SystemColor(int index);
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_MENUBAR = 30;

// ---------------------------------------------------------------- window surface
// Plain drawing on the window before a renderer owns it (loading picture, console without
// renderer). Colours are 0x00RRGGBB. Once a renderer has taken the window with GL, these
// are not used. Each call shows its result at once.
inline constexpr uint32_t DT_LEFT = 0x00;
inline constexpr uint32_t DT_CENTER = 0x01;
inline constexpr uint32_t DT_VCENTER = 0x04;
inline constexpr uint32_t DT_SINGLELINE = 0x20;

bool FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb);
// Stretches a 24-bit RGB picture (rows of `pitch` bytes, top row first) over `dest`.
bool StretchPicture(WindowHandle window, const uint8_t* rgb, int32_t width, int32_t height,
                    int32_t pitch, const Rect& dest);
// Draws one line of Latin-1 text with the built-in bitmap font on a transparent
// background, clipped to `box`; `format` takes DT_CENTER and DT_VCENTER.
bool DrawWindowText(WindowHandle window, const Rect& box, const std::string& text, uint32_t rgb,
                    uint32_t format);
// Width and height in pixels of a line in the built-in font.
int32_t WindowTextWidth(const std::string& text);
int32_t WindowTextHeight();
// Reads one pixel back from the surface (0x00RRGGBB); false outside it.
bool ReadWindowPixel(WindowHandle window, int32_t x, int32_t y, uint32_t* rgb);

// ---------------------------------------------------------------- create-window callbacks
// Called for every window this process creates, after it has its handle and procedure and
// before WM_NCCREATE; a callback may replace the procedure. Used by the window helper.
using CreateWindowCallback = void (*)(WindowHandle window, void* user);
void AddCreateWindowCallback(CreateWindowCallback callback, void* user);
void RemoveCreateWindowCallback(CreateWindowCallback callback, void* user);

}  // namespace platform
