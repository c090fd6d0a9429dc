// The control layer: the form and control operations that the browser windows
// call, in the shape their handlers use them (keyed node and item collections,
// tabs by index, places in twips), on top of the standard Win32 window classes
// (SysTreeView32, SysListView32, SysTabControl32, EDIT, STATIC, BUTTON,
// msctls_statusbar32), so that screen readers and UI automation see real
// controls.
//
// Failures raise tv::Error: 35601 for a key that no node or item has, 35600 for
// a tab index out of range, 35602 for a key already in use, and the others
// with their standard numbers.
//
// Events are std::function members; a control raises an event only for what
// the event's comment says (e.g. NodeClick only for the user's clicks).
// The public operations are what the windows call; private parts (the *Impl
// structs, notification routing) are the layer's own business.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/error/error.h"

namespace ui {

// Places and sizes in twips (1440 per inch), converted by the screen's DPI.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

struct Font {
  std::u16string name = u"宋体";
  double points = 10.5;
  bool bold = false;
  bool underline = false;
  int charset = 134;  // GB2312
};

// A modal box with an OK button and no icon, owned by no window. No title
// (std::nullopt) shows the application title; an empty title shows none.
void MsgBox(const std::u16string& text, const std::optional<std::u16string>& title = std::nullopt);
// The title shown when a message box passes none (the component's own).
void SetApplicationTitle(std::u16string title);

// The error box of the windows: "出现错误：" + description, titled "错误"; the
// two-box form follows it with a box showing the bare number.
void ErrorBox(const tv::Error& e);
void ErrorBox2(const tv::Error& e);

// The name a control's window carries (the window property "Name", a global
// atom), "" for none; and the first window below `top` (searched depth-first,
// `top` included) with that name, nullptr when none has it.
std::u16string NameOf(HWND hwnd);
HWND FindByName(HWND top, const std::u16string& name);

class Form;
class Container;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();
  HWND hwnd() const { return hwnd_; }
  // The control's own Enabled property; on a disabled frame the control
  // shows greyed and takes no input whatever its own property says.
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool Visible() const;  // its own property, also while its container is hidden
  void SetVisible(bool visible);
  // Gives the control the keyboard focus; does nothing while it cannot take
  // it (hidden or disabled, itself or a container).
  void SetFocus();
  Rect Place() const;  // twips, relative to the container
  // The control's name as its window names it ("TreeView1", "Text1(2)"),
  // kept on the HWND as the window property "Name" so that tests and
  // automation find controls by name.
  void SetName(const std::u16string& name);
  std::u16string Name() const;
  // Puts the control in front of its overlapping siblings.
  void BringToFront();

  // The layer's own routing: messages that the container receives on the
  // control's behalf (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*) and
  // messages to the control's own window. true = handled, *result returned.
  virtual bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) { return false; }
  virtual bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // Applies the own Enabled property and the container's to the window.
  virtual void ApplyEnabled();
  void Detach();  // the window is going away

 protected:
  Control() = default;
  // Creates the window of the control on `parent` and attaches it.
  HWND CreateChild(Container& parent, const wchar_t* window_class, DWORD style, DWORD ex_style, const Rect& place,
                   const std::u16string& text);
  friend class Frame;
  HWND hwnd_ = nullptr;
  Container* container_ = nullptr;
  bool enabled_ = true;
};

// Anything that holds controls: a form's client area or a frame.
class Container {
 public:
  virtual ~Container() = default;
  virtual HWND container_hwnd() const = 0;
  // Whether controls on this container can be used (false on a disabled
  // frame or inside one).
  virtual bool ContentEnabled() const { return true; }
  virtual void Adopt(Control* control) {}
  virtual void Release(Control* control) {}
};

class Label : public Control {
 public:
  void Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font = {});
  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  // Link look of the About box's labels.
  void SetFontUnderline(bool underline);
  void SetForeColor(COLORREF color);  // 0x00BBGGRR
  // A transparent label shows what lies behind it (a picture) around its text.
  void SetTransparent(bool transparent);
  std::function<void()> Click;
  std::function<void()> MouseMove;

  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  Font font_;
  COLORREF fore_color_ = CLR_INVALID;
  bool transparent_ = false;
};

class TextBox : public Control {
 public:
  struct Style {
    bool multiline = false;
    bool vertical_scroll = false;
    bool locked = false;  // selectable and copyable, not editable
    int max_length = 0;   // 0 = no limit
  };
  void Create(Container& parent, const Rect& place, const Style& style, const Font& font = {});
  std::u16string Text() const;
  void SetText(const std::u16string& text);

  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  Style style_;
};

class CommandButton : public Control {
 public:
  // picture: an HBITMAP/HICON shown left of the caption (or alone when the
  // caption is empty); nullptr for none.
  void Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font = {},
              HANDLE picture = nullptr, UINT picture_type = IMAGE_ICON);
  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  std::function<void()> Click;  // user presses (and BM_CLICK)

  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  HANDLE picture_ = nullptr;
  UINT picture_type_ = IMAGE_ICON;
};

class CheckBox : public Control {
 public:
  void Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font = {});
  std::u16string Caption() const;
  int Value() const;  // 0 unticked, 1 ticked
  void SetValue(int value);
  std::function<void()> Click;  // the user ticks or unticks it
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

// A frame without caption; disabling it greys and disables everything on it.
class Frame : public Control, public Container {
 public:
  ~Frame() override;
  void Create(Container& parent, const Rect& place);
  HWND container_hwnd() const override { return hwnd_; }
  void SetEnabled(bool enabled) override;
  bool ContentEnabled() const override;
  void Adopt(Control* control) override;
  void Release(Control* control) override;
  void ApplyEnabled() override;

 private:
  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
  std::vector<Control*> children_;
};

// 16 x 16 pictures numbered from 1, drawn by us.
class ImageList {
 public:
  ImageList() = default;
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ~ImageList();
  void Create(int width, int height);
  int Add(HBITMAP picture, COLORREF mask);  // returns its number (1-based)
  HIMAGELIST handle() const { return list_; }
  int Count() const;

 private:
  HIMAGELIST list_ = nullptr;
};

class TreeView;

class Node {
 public:
  const std::u16string& Key() const { return key_; }
  std::u16string Text() const;
  int Image() const;
  void SetImage(int number);
  int SelectedImage() const;
  void SetSelectedImage(int number);
  bool Expanded() const;
  void SetExpanded(bool expanded);  // raises Expand / Collapse like the user's
  bool Selected() const;
  void SetSelected(bool selected);  // no NodeClick
  Node* Parent() const;             // nullptr at the top level
  // Moves this node with its subtree below `parent`, as its first child.
  // Fails, leaving the tree unchanged, when `parent` is this node or one of
  // its descendants.
  void SetParent(Node& parent);
  Node* Child() const;  // first child or nullptr
  Node* Next() const;   // next sibling or nullptr
  int Children() const;
  HTREEITEM handle() const { return item_; }

 private:
  friend class TreeView;
  TreeView* tree_ = nullptr;
  HTREEITEM item_ = nullptr;
  std::u16string key_;
  std::u16string text_;
  int image_ = 0, selected_image_ = 0;
};

class TreeView : public Control {
 public:
  TreeView();
  ~TreeView() override;
  void Create(Container& parent, const Rect& place, ImageList* images, const Font& font = {});

  // Nodes collection.
  void Clear();
  // Appends a node at the end of the top level. A key that another node has
  // fails with 35602.
  Node& Add(const std::u16string& key, const std::u16string& text, int image, int selected_image);
  Node& Item(const std::u16string& key);  // 35601 when no node has the key
  Node* Find(const std::u16string& key);  // nullptr when none
  int Count() const;
  Node* SelectedItem();
  Node* Root() const;  // first top-level node

  std::function<void(Node&)> Collapse;   // also when set from code
  std::function<void(Node&)> Expand;     // also when set from code
  std::function<void(Node&)> NodeClick;  // the user's clicks only
  std::function<void()> MouseMove;

  // For the window procedure of the container.
  bool HandleNotify(NMHDR* header, LRESULT* result);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  friend class Node;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class ListItem {
 public:
  const std::u16string& Key() const { return key_; }
  std::u16string Text() const;
  bool Selected() const;
  void SetSelected(bool selected);  // no ItemClick
  int Index() const;                // 1-based position in the list

 private:
  friend class ListView;
  class ListView* list_ = nullptr;
  std::u16string key_;
  std::u16string text_;
};

class ListView : public Control {
 public:
  ListView();
  ~ListView() override;
  void Create(Container& parent, const Rect& place, ImageList* images, const Font& font = {});

  void Clear();
  ListItem& Add(const std::u16string& key, const std::u16string& text, int icon, int small_icon);
  ListItem& Item(const std::u16string& key);  // 35601 when no item has the key
  int Count() const;
  ListItem* SelectedItem();
  int ColumnWidth() const;  // first column, twips
  void SetColumnWidth(int twips);

  std::function<void(ListItem&)> ItemClick;  // the user's clicks only
  std::function<void()> MouseMove;

  bool HandleNotify(NMHDR* header, LRESULT* result);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  friend class ListItem;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The Forms-library tab strip: tabs by index from 0, each of which can be
// hidden (takes no room) or disabled (greyed, cannot be chosen).
class FormsTabStrip : public Control {
 public:
  class Tab {
   public:
    int Index() const;
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::u16string Caption() const;
    void SetCaption(const std::u16string& caption);
    std::u16string ControlTipText() const;
    void SetControlTipText(const std::u16string& tip);

   private:
    friend class FormsTabStrip;
    FormsTabStrip* strip_ = nullptr;
    int index_ = 0;
  };

  FormsTabStrip();
  ~FormsTabStrip() override;
  void Create(Container& parent, const Rect& place, const Font& font = {});
  Tab& Tabs(int index);  // 35600 when out of range
  int TabCount() const;
  // Adds a tab at `index` (0..count); later tabs move up by one.
  Tab& AddTab(const std::u16string& name, const std::u16string& caption, int index);
  int Value() const;          // index of the selected tab
  void SetValue(int index);   // selects it; no Click
  Tab* SelectedItem();        // nullptr when no tab is selected
  std::function<void(int index)> Click;  // the user chose a tab

  bool HandleNotify(NMHDR* header, LRESULT* result);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  friend class Tab;
  void Rebuild();
  void UpdateTips();
  void Choose(int index);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The common-controls tab strip, here with its tabs along the right edge and
// tool tips; tabs by index from 1.
class TabStrip : public Control {
 public:
  class Tab {
   public:
    int Index() const { return index_; }
    bool Selected() const;
    void SetSelected(bool selected);  // no Click

   private:
    friend class TabStrip;
    TabStrip* strip_ = nullptr;
    int index_ = 0;
  };
  TabStrip();
  ~TabStrip() override;
  void Create(Container& parent, const Rect& place, const Font& font = {});
  Tab& AddTab(const std::u16string& caption, const std::u16string& tip);
  Tab& Tabs(int index);  // 1-based; 35600 when out of range
  int TabCount() const;
  Tab* SelectedItem();
  std::function<void()> Click;  // the user chose a tab

  bool HandleNotify(NMHDR* header, LRESULT* result);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  friend class Tab;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The status bar with a text panel that takes the free width and two panels
// that show the current date and time and keep themselves up to date.
class StatusBar : public Control {
 public:
  void Create(Container& parent, const std::u16string& text, const Font& font = {u"宋体", 9});
  std::u16string PanelText(int panel) const;  // 1-based
  bool OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  void Update();
};

// A top-level window: fixed single border, a caption, a client area in twips.
// Load creates the window and its controls and runs OnLoad; Unload (also the
// close box) runs OnUnload and destroys it.
class Form : public Container {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();
  HWND hwnd() const { return hwnd_; }
  HWND container_hwnd() const override { return hwnd_; }
  bool IsLoaded() const { return hwnd_ != nullptr; }
  void Load();        // no-op when loaded
  void Show();        // modeless, no owner
  void ShowModal();   // returns when the form is unloaded
  void Unload();
  void Refresh();     // repaint now
  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  bool IsModal() const { return modal_; }

 protected:
  // The order in which the Tab key moves the focus (controls that cannot take
  // the focus at that moment are skipped). Without one, the windows' order.
  void SetTabOrder(std::vector<Control*> order);

  struct Style {
    std::u16string caption;
    int client_width = 0, client_height = 0;  // twips
    bool minimize_button = true;
    bool centred = true;
    int left = 0, top = 0;  // twips from the screen's corner when not centred
    HICON icon = nullptr;
  };
  virtual Style FormStyle() const = 0;
  virtual void CreateControls() = 0;  // build every control, before OnLoad
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual void OnActivate() {}
  virtual void OnMouseMove() {}
  // Lets subclasses see messages the layer does not handle.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) { return false; }

 private:
  friend class Control;
  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
  void EndModal();
  bool MoveFocus(HWND from, bool backwards);
  HWND hwnd_ = nullptr;
  bool modal_ = false;
  bool destroying_ = false;
  std::vector<HWND> disabled_by_modal_;
  std::vector<Control*> tab_order_;
  HWND saved_focus_ = nullptr;
};

}  // namespace ui
