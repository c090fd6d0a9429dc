// The list view: keyed items over SysListView32 in report view with one
// column (no header row). ItemClick is raised for the user's mouse clicks and
// keyboard moves only, never for a selection made by the program.
#include <map>

#include "platform/ui/internal.h"

namespace ui {

using detail::W;

// The control's rows carry the ListItem address in lParam and keyed holds the same address, while
// items owns the objects. Because the vector holds unique_ptrs, an address stays fixed when the
// vector grows, so both links hold until items is cleared.
struct ListView::Impl {
  // Not owned: Add reads it long after Create has returned, and LVS_SHAREIMAGELISTS keeps the
  // control from destroying its handle.
  ImageList* images = nullptr;
  std::vector<std::unique_ptr<ListItem>> items;
  std::map<std::u16string, ListItem*> keyed;
  int silent = 0;
  int column_twips = -1;  // the width last set, returned while the pixels agree
};

namespace {

// Finds the row by the pointer stored in lParam, searching from before the first row (-1). The
// result counts from 0 and is -1 when no row carries the item.
int IndexOf(HWND list, const ListItem* item) {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(item);
  return static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// The reverse of IndexOf: reads the pointer back out of the row. The -1 that SelectedIndex gives
// for no selection yields null, so its result can be passed in unchecked.
ListItem* ItemAt(HWND list, int index) {
  if (index < 0) return nullptr;
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = index;
  if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<ListItem*>(it.lParam);
}

int SelectedIndex(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace

// --- ListItem --------------------------------------------------------------

std::u16string ListItem::Text() const { return text_; }

// The -1 of IndexOf turns into 0 here, so 0 means the item has no row and the first row is 1.
int ListItem::Index() const { return IndexOf(list_->hwnd(), this) + 1; }

bool ListItem::Selected() const {
  int i = IndexOf(list_->hwnd(), this);
  return i >= 0 && (SendMessageW(list_->hwnd(), LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED);
}

void ListItem::SetSelected(bool selected) {
  HWND list = list_->hwnd();
  int i = IndexOf(list, this);
  if (i < 0) return;
  ++list_->impl_->silent;
  LVITEMW it{};
  // stateMask names the bits that may change: selecting moves the focus along, deselecting leaves
  // the focus where it is.
  it.stateMask = LVIS_SELECTED | (selected ? LVIS_FOCUSED : 0);
  it.state = selected ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
  if (selected) {
    // One selected item at a time.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  }
  SendMessageW(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
  if (selected) SendMessageW(list, LVM_SETSELECTIONMARK, 0, i);
  --list_->impl_->silent;
}

// --- ListView --------------------------------------------------------------

ListView::ListView() : impl_(std::make_unique<Impl>()) {}
ListView::~ListView() = default;

void ListView::Create(Container& parent, const Rect& place, ImageList* images, const Font& font) {
  // The lists are emptied first, so items have to be added after Create, not before it.
  impl_->items.clear();
  impl_->keyed.clear();
  impl_->images = images;
  impl_->column_twips = -1;
  CreateChild(parent, WC_LISTVIEWW,
              WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                  LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER,
              WS_EX_CLIENTEDGE, place, u"");
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
  SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  if (images && images->handle()) {
    SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images->handle()));
    SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images->handle()));
  }
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH | LVCF_TEXT;
  // The 4 pixels allow for the sunken edge, usually 2 pixels on each side; a column wider than the
  // client area would bring up a horizontal scroll bar.
  col.cx = TwipsToPixelsX(place.width) - 4;
  col.pszText = const_cast<wchar_t*>(L"");
  SendMessageW(hwnd_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
}

void ListView::Clear() {
  if (hwnd_) {
    ++impl_->silent;
    // The rows go before their ListItems, since a row left behind would still hand out its pointer
    // through ItemAt.
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    --impl_->silent;
  }
  impl_->keyed.clear();
  impl_->items.clear();
}

// The key and the picture numbers are checked before anything changes. An empty key is allowed and
// may repeat; such an item cannot be found through Item.
ListItem& ListView::Add(const std::u16string& key, const std::u16string& text, int icon, int small_icon) {
  if (!key.empty() && impl_->keyed.count(key)) tv::Raise(tv::err::kKeyNotUnique);
  ImageList* images = impl_->images;
  for (int n : {icon, small_icon}) {
    // Picture numbers count from 1 and 0 means none: with 11 pictures, 0 to 11 pass and 12 raises
    // the error. Without an image list there is no upper limit.
    if (n < 0 || (images && images->handle() && n > images->Count())) tv::Raise(tv::err::kIndexOutOfBounds);
  }
  auto item = std::make_unique<ListItem>();
  item->list_ = this;
  item->key_ = key;
  item->text_ = text;
  LVITEMW it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  it.iItem = Count();
  it.pszText = const_cast<wchar_t*>(W(text));
  // The control counts pictures from 0, so small_icon 3 becomes image 2.
  it.iImage = small_icon > 0 ? small_icon - 1 : I_IMAGENONE;
  it.lParam = reinterpret_cast<LPARAM>(item.get());
  ++impl_->silent;
  LRESULT index = SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
  --impl_->silent;
  // The item joins keyed and items only once its row exists, so a failed insertion leaves both as
  // they were.
  if (index < 0) tv::Raise(tv::err::kOutOfMemory);
  ListItem& added = *item;
  if (!key.empty()) impl_->keyed.emplace(key, item.get());
  impl_->items.push_back(std::move(item));
  return added;
}

ListItem& ListView::Item(const std::u16string& key) {
  auto it = impl_->keyed.find(key);
  if (it == impl_->keyed.end()) tv::Raise(tv::err::kElementNotFound);
  return *it->second;
}

int ListView::Count() const { return static_cast<int>(impl_->items.size()); }

ListItem* ListView::SelectedItem() { return hwnd_ ? ItemAt(hwnd_, SelectedIndex(hwnd_)) : nullptr; }

int ListView::ColumnWidth() const {
  if (!hwnd_) return impl_->column_twips < 0 ? 0 : impl_->column_twips;
  int pixels = static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, 0, 0));
  // The control keeps whole pixels. At 15 twips to the pixel, a width of 1000 twips could not come
  // back as 1000, so the stored value is returned until the pixel width differs from it, as after
  // a resize in the control.
  if (impl_->column_twips >= 0 && TwipsToPixelsX(impl_->column_twips) == pixels) return impl_->column_twips;
  return PixelsToTwipsX(pixels);
}

void ListView::SetColumnWidth(int twips) {
  if (twips < 0) tv::Raise(tv::err::kInvalidPropertyValue);
  impl_->column_twips = twips;
  if (hwnd_) SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(TwipsToPixelsX(twips), 0));
}

bool ListView::HandleNotify(NMHDR* header, LRESULT* result) {
  if (header->code == LVN_BEGINLABELEDITW) {
    *result = TRUE;
    return true;
  }
  return false;
}

bool ListView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) return HandleNotify(reinterpret_cast<NMHDR*>(lp), result);
  return false;
}

bool ListView::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_MOUSEMOVE && MouseMove) detail::Fire([&] { MouseMove(); });
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    LVHITTESTINFO ht{};
    // The coordinates are signed; without the casts to short, a small negative position would turn
    // into one near 65535.
    ht.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int hit = static_cast<int>(SendMessageW(hwnd_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
    if (!(ht.flags & LVHT_ONITEM)) hit = -1;
    ListItem* item = ItemAt(hwnd_, hit);
    *result = detail::CallDefault(hwnd_, msg, wp, lp);
    // A press on the row that is already selected counts as a click too. A double click gets the
    // default handling but no second ItemClick. hwnd_ is tested again because the window may be
    // gone after the default handling.
    if (msg == WM_LBUTTONDOWN && item && hwnd_ && item->Selected() && ItemClick) {
      detail::Fire([&] { ItemClick(*item); });
    }
    return true;
  }
  if (msg == WM_KEYDOWN && wp != VK_TAB) {
    int before = SelectedIndex(hwnd_);
    *result = detail::CallDefault(hwnd_, msg, wp, lp);
    int after = hwnd_ ? SelectedIndex(hwnd_) : -1;
    // Comparing the selection before and after the key filters out keys that move nothing, such as
    // Down on the last row.
    if (after >= 0 && after != before && ItemClick) {
      if (ListItem* item = ItemAt(hwnd_, after)) detail::Fire([&] { ItemClick(*item); });
    }
    return true;
  }
  return Control::OnOwnMessage(msg, wp, lp, result);
}

}  // namespace ui
