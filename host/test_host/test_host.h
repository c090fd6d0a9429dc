// The test host: what the end-to-end tests do as a host writing application
// would, through the platform only (registry, CoCreateInstance, IDispatch,
// connection points, window messages), never through the component's code.
//
//   test_host::Apartment apartment;                       // STA on this thread
//   test_host::BoxWatcher boxes;                          // answers message boxes
//   ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(test_host::WindowsPath(TV_DLL)));
//   auto object = test_host::Create(u"tv_sente_quilp_dll.tv_sente_quilp");
//   auto sink = test_host::Sink::New();
//   test_host::Connection link(object.get(), sink.get());  // default source
//   EXPECT_TRUE(test_host::CallByName(object.get(), u"SenteEdit_quilp").ok());
//   HWND window = test_host::FindTopLevel([](HWND w) { ... });
//   test_host::Click(test_host::FindControl(window, u"Command1(1)"));
//   ASSERT_EQ(sink->events().size(), 1u);
//
// Everything runs on the test's thread, which must be the thread that created
// the objects, except the BoxWatcher's own thread. Nothing here ends a message
// loop with PostQuitMessage (a modal box would end with it).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <oaidl.h>
#include <ocidl.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/com/ptr.h"

namespace test_host {

using com::Bstr;
using com::Ptr;

// ---- set-up ---------------------------------------------------------------

// A single-threaded apartment on this thread for the object's lifetime.
class Apartment {
 public:
  Apartment();
  ~Apartment();
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;
  HRESULT result() const { return hr_; }

 private:
  HRESULT hr_;
};

// A path of the build tree (as CMake names it, e.g. "/work/x/y.dll") as the
// Windows program sees it under Wine ("Z:\work\x\y.dll"). Windows paths
// ("C:\..." or "Z:\...") come back unchanged.
std::wstring WindowsPath(const std::string& path);

// A server DLL loaded as regsvr32 loads it, to call its exports directly.
class ServerDll {
 public:
  explicit ServerDll(const std::wstring& path);
  ~ServerDll();
  ServerDll(const ServerDll&) = delete;
  ServerDll& operator=(const ServerDll&) = delete;
  bool loaded() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }
  HRESULT Register() const;
  HRESULT Unregister() const;
  HRESULT CanUnloadNow() const;
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const;

 private:
  FARPROC Export(const char* name) const;
  HMODULE module_ = nullptr;
};

// DllRegisterServer / DllUnregisterServer of the DLL at `path` (loaded for
// the call and freed again, like regsvr32 and regsvr32 /u).
HRESULT RegisterServer(const std::wstring& path);
HRESULT UnregisterServer(const std::wstring& path);

// ---- the object ----------------------------------------------------------

// CLSIDFromProgID + CoCreateInstance(CLSCTX_INPROC_SERVER) for IDispatch.
// Empty when creation fails; `hr` (optional) receives the HRESULT.
Ptr<IDispatch> Create(const std::u16string& prog_id, HRESULT* hr = nullptr);

// One argument of a late-bound call.
using Arg = std::variant<std::u16string, long, bool>;

// What a late-bound call returned.
struct CallResult {
  HRESULT hr = E_FAIL;  // what IDispatch::Invoke (or GetIDsOfNames) returned
  HRESULT scode = S_OK;  // EXCEPINFO: the method's own failure when hr is DISP_E_EXCEPTION
  std::u16string source, description;
  VARTYPE result_type = VT_EMPTY;
  std::u16string text;  // the result when it is a string
  bool ok() const { return hr == S_OK; }
};

// GetIDsOfNames(name) + Invoke(DISPATCH_METHOD) with the arguments in their
// natural order (passed to Invoke in reverse, as automation requires).
CallResult CallByName(IDispatch* object, const std::u16string& name, std::initializer_list<Arg> args = {});

// ---- events ---------------------------------------------------------------

// An event sink: an IDispatch that records every Invoke it receives. For a
// VT_BSTR | VT_BYREF argument it records the text and whether it came by
// reference, and, when `reply` is set, frees the string and writes a new one
// (what a host handler that assigns to its ByRef parameter does).
class Sink final : public IDispatch {
 public:
  struct Event {
    DISPID dispid = 0;
    UINT arg_count = 0;
    VARTYPE type = VT_EMPTY;  // of the first argument
    bool by_ref = false;
    std::u16string text;     // the first argument, when it is a string
  };

  static Ptr<Sink> New();

  // The dispinterface it answers to in QueryInterface besides IDispatch (set by
  // Connection before Advise).
  void set_events_iid(REFIID iid) { events_iid_ = iid; }

  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }
  // Written into a BSTR* argument after recording it; nullopt = leave it.
  std::optional<std::u16string> reply;
  // Runs inside each Invoke, after recording (e.g. to read the window meanwhile).
  std::function<void(const Event&)> on_event;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  Sink() = default;
  ~Sink() = default;
  LONG refs_ = 0;
  IID events_iid_ = IID_NULL;
  std::vector<Event> events_;
};

// The IID of an object's default source interface, from
// IProvideClassInfo2::GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID).
HRESULT DefaultSourceIid(IUnknown* object, IID* iid);

// A sink connected to an object's default source interface (found through
// IProvideClassInfo2, then IConnectionPointContainer::FindConnectionPoint)
// for the Connection's lifetime.
class Connection {
 public:
  Connection(IUnknown* object, Sink* sink);
  ~Connection();  // Unadvise
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  HRESULT result() const { return hr_; }  // of finding the point and Advise
  DWORD cookie() const { return cookie_; }
  void Disconnect();

 private:
  HRESULT hr_ = E_FAIL;
  Ptr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// ---- messages ---------------------------------------------------------------

// Dispatches this thread's messages until done() is true or `timeout_ms`
// passed; returns done(). Waits without spinning between messages.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
// Dispatches this thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms);
// Dispatches what is already queued for this thread, in three rounds (what
// the first round's handlers post is taken by the next), pausing `pause_ms`
// after each round; never waits for messages that are not there yet.
void DispatchQueued(DWORD pause_ms = 0);

// Answers message boxes from a thread of its own: every box (window class
// "#32770") of the watched process that becomes visible is recorded (title
// and text) and answered with its OK button. The modal loop of the box's
// thread (inside the component's call) processes the answer. Watches this
// process unless told another one (a script host started by the test).
class BoxWatcher {
 public:
  struct Box {
    std::u16string title;
    std::u16string text;
    bool operator==(const Box& o) const { return title == o.title && text == o.text; }
  };
  explicit BoxWatcher(DWORD process_id = GetCurrentProcessId());
  void Watch(DWORD process_id) { process_ = process_id; }
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  std::vector<Box> boxes() const;  // in the order they appeared
  std::vector<Box> Take();         // boxes(), then clear(), at once
  size_t count() const;
  void clear();

 private:
  void Run();
  std::atomic<DWORD> process_;
  mutable std::mutex mutex_;
  std::vector<Box> boxes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// How GoogleTest prints a box in a failed comparison.
void PrintTo(const BoxWatcher::Box& box, std::ostream* os);

// ---- a script host as a client of its own -------------------------------------

struct ScriptRun {
  DWORD exit_code = 0xFFFFFFFF;  // 0xFFFFFFFF when it did not start or timed out
  std::string output;            // what it printed (stdout and stderr)
};

// Runs a VBScript with Wine's cscript (//nologo) of this program's bitness.
// `boxes` (optional) is switched to the script host's process before it runs,
// so that its message boxes are answered. Wine's cscript reports script
// errors by printing nothing and exiting 0: end scripts with WScript.Quit n.
ScriptRun RunVbScript(const std::string& script, BoxWatcher* boxes = nullptr, DWORD timeout_ms = 60000);

// ---- windows and controls ---------------------------------------------------

// The top-level windows of this process (or of `process_id`), visible or not,
// message boxes included.
std::vector<HWND> TopLevelWindows(DWORD process_id = GetCurrentProcessId());
// The first one for which `match` is true, or nullptr.
HWND FindTopLevel(const std::function<bool(HWND)>& match);
// The first visible top-level window whose caption is `caption`.
HWND FindTopLevelByCaption(const std::u16string& caption);

// The control's name as the control layer keeps it (window property "Name"),
// empty when it has none.
std::u16string ControlName(HWND control);
// The descendant of `window` with that name ("Command1(1)", "TreeView1"), or
// nullptr.
HWND FindControl(HWND window, const std::u16string& name);
// Every named descendant, for messages that list what a window holds.
std::vector<std::pair<std::u16string, HWND>> NamedControls(HWND window);

std::u16string Text(HWND window);       // WM_GETTEXT
std::u16string ClassName(HWND window);  // GetClassNameW
bool Enabled(HWND window);              // IsWindowEnabled
bool Visible(HWND window);              // IsWindowVisible (also its parents)
// BM_CLICK, sent: returns after the click handlers ran.
void Click(HWND button);
// Posts a left button down and up at `point` (client coordinates of
// `control`) and dispatches messages until both are processed: the control
// sees a real user click.
void UserClick(HWND control, POINT point);

// A key the user presses and releases while `window` has the focus:
// WM_KEYDOWN and WM_KEYUP posted, then DispatchQueued().
void PressKey(HWND window, UINT vk);

// Tree view (TVM_*).
struct TreeNode {
  HTREEITEM item = nullptr;
  std::u16string text;
  int depth = 0;  // 0 at the top level
  int image = -1, selected_image = -1;  // the control's 0-based image indexes
  bool expanded = false;
  bool selected = false;
};
// Every node in display order (expanded or not).
std::vector<TreeNode> TreeNodes(HWND tree);
std::optional<TreeNode> TreeSelection(HWND tree);
// The first node with that text, or nullptr.
HTREEITEM TreeFind(HWND tree, const std::u16string& text);
// The rectangle of the node's label (client coordinates), nullopt when the
// node is not visible.
std::optional<RECT> TreeItemRect(HWND tree, HTREEITEM item);
// A user's click on the node's label (the node is scrolled into view first).
void ClickTreeNode(HWND tree, HTREEITEM item);

// List view (LVM_*).
std::vector<std::u16string> ListItems(HWND list);  // first column, in order
int ListSelection(HWND list);                       // index, -1 for none
void ClickListItem(HWND list, int index);           // a user's click
// The rectangle of the item's label, nullopt when there is no such item.
std::optional<RECT> ListItemRect(HWND list, int index);

// Tab control (TCM_*). Indexes are the control's own positions from 0: a
// hidden tab of the Forms-style strip has none, and the common-controls
// strip's tab n (from 1) is at n - 1.
std::vector<std::u16string> TabCaptions(HWND tabs);
int TabSelection(HWND tabs);
void ClickTab(HWND tabs, int index);  // a user's click on the tab's rectangle
// The tab's rectangle, nullopt when there is no tab at `index`.
std::optional<RECT> TabRect(HWND tabs, int index);

}  // namespace test_host
