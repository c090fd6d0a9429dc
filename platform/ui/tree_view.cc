// The tree view: keyed nodes over SysTreeView32. Node pictures are numbers of
// the image list from 1; moving a node (Parent) re-creates its subtree under
// the new parent, since the control cannot move items. Expand and Collapse
// are raised for the user's and the program's changes alike; NodeClick only
// for the user's mouse clicks and keyboard moves.
#include <map>

#include "platform/ui/internal.h"

namespace ui {

using detail::W;

struct TreeView::Impl {
  ImageList* images = nullptr;
  std::map<std::u16string, std::unique_ptr<Node>> keyed;
  std::vector<std::unique_ptr<Node>> unkeyed;  // nodes added with an empty key
  int silent = 0;                               // >0 while the layer changes the control itself

  struct Silence {
    explicit Silence(Impl& impl) : impl(impl) { ++impl.silent; }
    ~Silence() { --impl.silent; }
    Impl& impl;
  };
};

namespace {

Node* NodeOf(HWND tree, HTREEITEM item) {
  if (!item) return nullptr;
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<Node*>(it.lParam);
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

int ImageIndex(int number) { return number > 0 ? number - 1 : I_IMAGENONE; }

void CheckImage(ImageList* images, int number) {
  if (number < 0 || (images && images->handle() && number > images->Count())) tv::Raise(tv::err::kIndexOutOfBounds);
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, Node* node, const std::u16string& text, int image, int selected,
                 HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  ins.item.pszText = const_cast<wchar_t*>(W(text));
  ins.item.iImage = ImageIndex(image);
  ins.item.iSelectedImage = ImageIndex(selected);
  ins.item.lParam = reinterpret_cast<LPARAM>(node);
  auto h = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  if (!h) tv::Raise(tv::err::kOutOfMemory);
  return h;
}

}  // namespace

// --- Node ------------------------------------------------------------------

std::u16string Node::Text() const { return text_; }
int Node::Image() const { return image_; }
int Node::SelectedImage() const { return selected_image_; }

void Node::SetImage(int number) {
  CheckImage(tree_->impl_->images, number);
  image_ = number;
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_HANDLE;
  it.hItem = item_;
  it.iImage = ImageIndex(number);
  SendMessageW(tree_->hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

void Node::SetSelectedImage(int number) {
  CheckImage(tree_->impl_->images, number);
  selected_image_ = number;
  TVITEMW it{};
  it.mask = TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = item_;
  it.iSelectedImage = ImageIndex(number);
  SendMessageW(tree_->hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

bool Node::Expanded() const {
  return (SendMessageW(tree_->hwnd(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

namespace {

// Opens or closes an item without any event: through the control where the
// item has children, as a state flag where it has none yet.
void SetExpandedState(HWND tree, HTREEITEM item, bool expanded) {
  if (NextItem(tree, item, TVGN_CHILD)) {
    SendMessageW(tree, TVM_EXPAND, expanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
  } else {
    TVITEMW it{};
    it.mask = TVIF_STATE | TVIF_HANDLE;
    it.hItem = item;
    it.stateMask = TVIS_EXPANDED;
    it.state = expanded ? TVIS_EXPANDED : 0;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  }
}

}  // namespace

void Node::SetExpanded(bool expanded) {
  if (Expanded() == expanded) return;
  {
    TreeView::Impl::Silence quiet(*tree_->impl_);
    SetExpandedState(tree_->hwnd(), item_, expanded);
  }
  if (Expanded() != expanded) return;
  TreeView* tree = tree_;
  if (expanded && tree->Expand) detail::Fire([&] { tree->Expand(*this); });
  if (!expanded && tree->Collapse) detail::Fire([&] { tree->Collapse(*this); });
}

bool Node::Selected() const { return NextItem(tree_->hwnd(), nullptr, TVGN_CARET) == item_; }

void Node::SetSelected(bool selected) {
  HWND tree = tree_->hwnd();
  if (!selected) {
    if (Selected()) {
      TreeView::Impl::Silence quiet(*tree_->impl_);
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0);
    }
    return;
  }
  // Selecting a node inside a closed branch opens the branch; those nodes
  // raise Expand like any other opening.
  std::vector<Node*> closed;
  for (Node* p = Parent(); p; p = p->Parent()) {
    if (!p->Expanded()) closed.insert(closed.begin(), p);
  }
  {
    TreeView::Impl::Silence quiet(*tree_->impl_);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item_));
  }
  TreeView* owner = tree_;
  for (Node* p : closed) {
    if (p->Expanded() && owner->Expand) detail::Fire([&] { owner->Expand(*p); });
  }
}

Node* Node::Parent() const { return NodeOf(tree_->hwnd(), NextItem(tree_->hwnd(), item_, TVGN_PARENT)); }
Node* Node::Child() const { return NodeOf(tree_->hwnd(), NextItem(tree_->hwnd(), item_, TVGN_CHILD)); }
Node* Node::Next() const { return NodeOf(tree_->hwnd(), NextItem(tree_->hwnd(), item_, TVGN_NEXT)); }

int Node::Children() const {
  int n = 0;
  for (HTREEITEM c = NextItem(tree_->hwnd(), item_, TVGN_CHILD); c; c = NextItem(tree_->hwnd(), c, TVGN_NEXT)) ++n;
  return n;
}

namespace {

struct Snapshot {
  Node* node;
  bool expanded;
  std::vector<Snapshot> children;
};

}  // namespace

void Node::SetParent(Node& parent) {
  if (parent.tree_ != tree_) tv::Raise(tv::err::kInvalidPropertyValue);
  for (const Node* p = &parent; p; p = p->Parent()) {
    if (p == this) tv::Raise(35614, u"该操作会产生循环");  // the move would hang a node below itself
  }
  HWND tree = tree_->hwnd();
  // Record the subtree (order, open branches, selection), remove it and build
  // it again under the new parent with the same node objects.
  std::function<Snapshot(HTREEITEM)> take = [&](HTREEITEM item) {
    Snapshot s{NodeOf(tree, item), false, {}};
    s.expanded = (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
                  TVIS_EXPANDED) != 0;
    for (HTREEITEM c = NextItem(tree, item, TVGN_CHILD); c; c = NextItem(tree, c, TVGN_NEXT)) {
      s.children.push_back(take(c));
    }
    return s;
  };
  Snapshot root = take(item_);
  Node* selected = NodeOf(tree, NextItem(tree, nullptr, TVGN_CARET));
  bool selection_inside = false;
  for (Node* p = selected; p; p = p->Parent()) {
    if (p == this) selection_inside = true;
  }

  TreeView::Impl::Silence quiet(*tree_->impl_);
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item_));
  // The moved node goes first among its new siblings, its own children keep
  // their order: a catalogue whose rows are hung from the last to the first
  // then lists each node's children in the order of the rows.
  std::function<void(const Snapshot&, HTREEITEM, HTREEITEM)> build = [&](const Snapshot& s, HTREEITEM under,
                                                                         HTREEITEM after) {
    Node* n = s.node;
    n->item_ = Insert(tree, under, n, n->text_, n->image_, n->selected_image_, after);
    for (const Snapshot& c : s.children) build(c, n->item_, TVI_LAST);
    if (s.expanded) SetExpandedState(tree, n->item_, true);
  };
  build(root, parent.item_, TVI_FIRST);
  if (selection_inside) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected->item_));
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

// --- TreeView --------------------------------------------------------------

TreeView::TreeView() : impl_(std::make_unique<Impl>()) {}
TreeView::~TreeView() = default;

void TreeView::Create(Container& parent, const Rect& place, ImageList* images, const Font& font) {
  impl_->keyed.clear();
  impl_->unkeyed.clear();
  impl_->images = images;
  CreateChild(parent, WC_TREEVIEWW,
              WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS |
                  TVS_DISABLEDRAGDROP,
              WS_EX_CLIENTEDGE, place, u"");
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
  if (images && images->handle()) {
    SendMessageW(hwnd_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images->handle()));
  }
}

void TreeView::Clear() {
  if (hwnd_) {
    Impl::Silence quiet(*impl_);
    SendMessageW(hwnd_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
  impl_->keyed.clear();
  impl_->unkeyed.clear();
}

Node& TreeView::Add(const std::u16string& key, const std::u16string& text, int image, int selected_image) {
  if (!key.empty() && impl_->keyed.count(key)) tv::Raise(tv::err::kKeyNotUnique);
  CheckImage(impl_->images, image);
  CheckImage(impl_->images, selected_image);
  auto node = std::make_unique<Node>();
  node->tree_ = this;
  node->key_ = key;
  node->text_ = text;
  node->image_ = image;
  node->selected_image_ = selected_image;
  {
    Impl::Silence quiet(*impl_);
    node->item_ = Insert(hwnd_, TVI_ROOT, node.get(), text, image, selected_image);
  }
  Node& added = *node;
  if (key.empty())
    impl_->unkeyed.push_back(std::move(node));
  else
    impl_->keyed.emplace(key, std::move(node));
  return added;
}

Node& TreeView::Item(const std::u16string& key) {
  Node* n = Find(key);
  if (!n) tv::Raise(tv::err::kElementNotFound);
  return *n;
}

Node* TreeView::Find(const std::u16string& key) {
  auto it = impl_->keyed.find(key);
  return it == impl_->keyed.end() ? nullptr : it->second.get();
}

int TreeView::Count() const { return static_cast<int>(impl_->keyed.size() + impl_->unkeyed.size()); }

Node* TreeView::SelectedItem() { return hwnd_ ? NodeOf(hwnd_, NextItem(hwnd_, nullptr, TVGN_CARET)) : nullptr; }

Node* TreeView::Root() const { return hwnd_ ? NodeOf(hwnd_, NextItem(hwnd_, nullptr, TVGN_ROOT)) : nullptr; }

bool TreeView::HandleNotify(NMHDR* header, LRESULT* result) {
  switch (header->code) {
    case TVN_SELCHANGEDW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(header);
      // Mouse clicks are raised by the click itself (also on the node that is
      // already selected); here only the keyboard's moves.
      if (!impl_->silent && nm->action == TVC_BYKEYBOARD && NodeClick) {
        if (Node* n = NodeOf(hwnd_, nm->itemNew.hItem)) detail::Fire([&] { NodeClick(*n); });
      }
      *result = 0;
      return true;
    }
    case TVN_ITEMEXPANDEDW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(header);
      if (!impl_->silent) {
        if (Node* n = NodeOf(hwnd_, nm->itemNew.hItem)) {
          if (n->Expanded()) {
            if (Expand) detail::Fire([&] { Expand(*n); });
          } else if (Collapse) {
            detail::Fire([&] { Collapse(*n); });
          }
        }
      }
      *result = 0;
      return true;
    }
    case TVN_BEGINLABELEDITW:
      *result = TRUE;  // node texts are not edited in place
      return true;
    default:
      return false;
  }
}

bool TreeView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) return HandleNotify(reinterpret_cast<NMHDR*>(lp), result);
  return false;
}

bool TreeView::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_MOUSEMOVE && MouseMove) detail::Fire([&] { MouseMove(); });
  if (msg == WM_LBUTTONDOWN) {
    TVHITTESTINFO ht{};
    ht.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    HTREEITEM hit = (ht.flags & TVHT_ONITEM) ? ht.hItem : nullptr;
    *result = detail::CallDefault(hwnd_, msg, wp, lp);
    // The control has selected the node (or refused, or started a drag):
    // a click is a press on a node that is selected afterwards.
    if (hit && hwnd_ && NextItem(hwnd_, nullptr, TVGN_CARET) == hit && NodeClick) {
      if (Node* n = NodeOf(hwnd_, hit)) detail::Fire([&] { NodeClick(*n); });
    }
    return true;
  }
  return Control::OnOwnMessage(msg, wp, lp, result);
}

}  // namespace ui
