// frmMain itself: its controls with their places, captions, fonts and design
// states, the pictures of ImageList1, the z-order and the Tab key's order,
// the wiring of the controls' events to the handlers, and the handlers of the
// window's own buttons: the page switch, "Info" and help.
#include "sentence_bank/frm_main.h"

#include <shellapi.h>

#include "about/frm_info.h"
#include "platform/ui/pictures.h"
#include "sentence_bank/state.h"

namespace sentence_bank {

namespace {

using ui::pictures::ButtonIcon;
using ui::pictures::ButtonPicture;

const ui::Font kSong{u"宋体", 10.5};
const ui::Font kSongSmall{u"宋体", 9};

std::u16string Indexed(const char16_t* name, int index) {
  return std::u16string(name) + u"(" + tv::FromUtf8(std::to_string(index)) + u")";
}

// The system's ANSI code page, for the A entry points of the shell.
std::string ToAnsi(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(text.c_str());
  int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

FrmMain::FrmMain() = default;
FrmMain::~FrmMain() = default;

ui::Form::Style FrmMain::FormStyle() const {
  Style s;
  s.caption = u"Brivane";
  s.client_width = 10680;
  s.client_height = 7755;
  s.minimize_button = true;
  s.centred = true;
  s.icon = ui::pictures::WindowIcon();
  return s;
}

void FrmMain::CreateControls() {
  ImageList1.Create(16, 16);
  for (int n = 1; n <= ui::pictures::kCatalogueCount; ++n) {
    HBITMAP picture = ui::pictures::CatalogueBitmap(n);
    ImageList1.Add(picture, ui::pictures::kMaskColor);
    DeleteObject(picture);
  }

  // The upper half: tree, path caption, list and language tabs.
  Label1.Create(*this, {120, 120, 975, 375}, u"目录：", kSong);
  Label1.SetName(u"Label1");
  TreeView1.Create(*this, {120, 480, 3855, 3495}, &ImageList1, kSong);
  TreeView1.SetName(u"TreeView1");
  Label2.Create(*this, {4080, 135, 6375, 375}, u"模板库.....", kSong);
  Label2.SetName(u"Label2");
  TabStrip2.Create(*this, {4200, 480, 6300, 3495}, kSong);
  TabStrip2.SetName(u"TabStrip2");
  TabStrip2.AddTab(u"中文", u"显示句条中文");
  TabStrip2.AddTab(u"英文", u"显示句条英文");
  ListView1.Create(*this, {4200, 480, 5950, 3495}, &ImageList1, kSong);
  ListView1.SetName(u"ListView1");

  // The lower half: the page tabs, the four pages, "Info" and help.
  TabStrip1.Create(*this, {120, 4180, 10335, 3275}, kSong);
  TabStrip1.SetName(u"TabStrip1");
  TabStrip1.AddTab(u"Tab1", u"Tab1", 0);
  TabStrip1.AddTab(u"Tab2", u"Tab2", 1);
  const ui::Rect pages[5] = {{}, {240, 4485, 10095, 2880}, {240, 4560, 10095, 2775}, {240, 4560, 10095, 2775},
                             {240, 4560, 10095, 2775}};
  for (int i = 1; i <= 4; ++i) {
    Frame1[i].Create(*this, pages[i]);
    Frame1[i].SetName(Indexed(u"Frame1", i));
  }
  CommandButton4.Create(*this, {8640, 4080, 855, 375}, u"Info", kSongSmall);
  CommandButton4.SetName(u"CommandButton4");
  CommandButton5.Create(*this, {9600, 4080, 855, 375}, u"", kSong, ui::pictures::HelpIcon(), IMAGE_ICON);
  CommandButton5.SetName(u"CommandButton5");
  sbStatusBar.Create(*this, u"状态");
  sbStatusBar.SetName(u"sbStatusBar");

  // Display page.
  ui::TextBox::Style text_style;
  text_style.multiline = true;
  text_style.vertical_scroll = true;
  text_style.locked = true;
  text_style.max_length = 5000;
  ui::Frame& display = Frame1[1];
  Label3[1].Create(display, {225, 585, 600, 255}, u"中文:", kSong);
  Text1[1].Create(display, {840, 465, 7095, 1000}, text_style, kSong);
  Command1.Create(display, {8280, 585, 1575, 495}, u"中文引用", kSong);
  Label3[2].Create(display, {225, 1695, 600, 255}, u"英文:", kSong);
  Text1[2].Create(display, {840, 1575, 7095, 1000}, text_style, kSong);
  Command2.Create(display, {8280, 1695, 1575, 495}, u"英文引用", kSong);
  Label3[3].Create(display, {225, 1695, 600, 255}, u"德文:", kSong);
  Text1[3].Create(display, {840, 1575, 7095, 1000}, text_style, kSong);
  Command3.Create(display, {8280, 1695, 1575, 495}, u"德文引用", kSong);
  for (int i = 1; i <= 3; ++i) {
    Label3[i].SetName(Indexed(u"Label3", i));
    Text1[i].SetName(Indexed(u"Text1", i));
  }
  Command1.SetName(u"Command1(1)");
  Command2.SetName(u"Command2(1)");
  Command3.SetName(u"Command3(1)");
  Command2.SetEnabled(false);
  Label3[3].SetVisible(false);
  Text1[3].SetVisible(false);
  Command3.SetVisible(false);
  Command3.SetEnabled(false);

  // Search page.
  ui::Frame& search = Frame1[2];
  Label6.Create(search, {1080, 840, 2055, 375}, u"请输入查询关键词：", kSong);
  Label6.SetName(u"Label6");
  ui::TextBox::Style keyword;
  keyword.max_length = 255;
  Text2.Create(search, {1080, 1440, 5895, 495}, keyword, kSong);
  Text2.SetName(u"Text2");
  CommandButton3.Create(search, {7920, 1320, 1455, 615}, u" 搜索", kSong, ButtonIcon(ButtonPicture::kSearch));
  CommandButton3.SetName(u"CommandButton3");
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label6, &Text2, &CommandButton3}) c->SetEnabled(false);

  // Catalogue-edit page.
  ui::Frame& catalogue = Frame1[3];
  Label5[0].Create(catalogue, {480, 600, 6975, 255}, u"1级目录：", kSong);
  Label5[1].Create(catalogue, {480, 1080, 975, 255}, u"2级目录：", kSong);
  Label5[2].Create(catalogue, {480, 1560, 975, 255}, u"3级目录：", kSong);
  Label5[3].Create(catalogue, {480, 2040, 975, 255}, u"4级目录：", kSong);
  ui::TextBox::Style level;
  const ButtonPicture catalogue_pictures[3] = {ButtonPicture::kAddFolder, ButtonPicture::kEditFolder,
                                               ButtonPicture::kDeleteFolder};
  const char16_t* catalogue_captions[3] = {u"增加目录", u"修改目录", u"删除目录"};
  for (int i = 0; i < 3; ++i) {
    Text3[i].Create(catalogue, {1560, 960 + 480 * i, 5535, 400}, level, kSong);
    Check1[i].Create(catalogue, {6600, 960 + 480 * i, 1335, 375}, u"底层目录", kSong);
    CommandButton1[i].Create(catalogue, {8160, 360 + 720 * i, 1575, 615}, catalogue_captions[i], kSong,
                             ButtonIcon(catalogue_pictures[i]));
    Text3[i].SetName(Indexed(u"Text3", i));
    Check1[i].SetName(Indexed(u"Check1", i));
    CommandButton1[i].SetName(Indexed(u"CommandButton1", i));
    Text3[i].SetEnabled(false);
    Check1[i].SetVisible(false);
    CommandButton1[i].SetEnabled(false);
  }
  for (int i = 0; i < 4; ++i) {
    Label5[i].SetName(Indexed(u"Label5", i));
    Label5[i].SetEnabled(false);
  }

  // Entry-edit page.
  ui::Frame& entry = Frame1[4];
  Label4[0].Create(entry, {480, 600, 6735, 615}, u"当前目录：", kSong);
  Label4[1].Create(entry, {480, 1440, 6735, 615}, u"当前句条：", kSong);
  const ButtonPicture entry_pictures[3] = {ButtonPicture::kAddPage, ButtonPicture::kEditPage,
                                           ButtonPicture::kDeletePage};
  const char16_t* entry_captions[3] = {u"增加句条", u"修改句条", u"删除句条"};
  for (int i = 0; i < 3; ++i) {
    CommandButton2[i].Create(entry, {8160, 360 + 720 * i, 1575, 615}, entry_captions[i], kSong,
                             ButtonIcon(entry_pictures[i]));
    CommandButton2[i].SetName(Indexed(u"CommandButton2", i));
    CommandButton2[i].SetEnabled(false);
  }
  for (int i = 0; i < 2; ++i) {
    Label4[i].SetName(Indexed(u"Label4", i));
    Label4[i].SetEnabled(false);
  }

  // Pages: all hidden at design, the three inert ones disabled.
  for (int i = 1; i <= 4; ++i) {
    Frame1[i].SetVisible(false);
    if (i >= 2) Frame1[i].SetEnabled(false);
  }

  // Overlaps: the list lies in front of the language tabs, the pages and
  // the two buttons in front of the page tabs (bottom first).
  for (ui::Control* c : std::initializer_list<ui::Control*>{&TabStrip2, &ListView1, &TabStrip1, &Frame1[1], &Frame1[2],
                                                            &Frame1[3], &Frame1[4], &CommandButton4, &CommandButton5}) {
    c->BringToFront();
  }
  SetTabOrder({&TreeView1, &ListView1, &Command1, &Text1[1], &Command2, &Text1[2], &TabStrip1, &CommandButton4,
               &CommandButton5, &TabStrip2});

  // Events.
  TabStrip1.Click = [this](int index) { TabStrip1_Click(index); };
  CommandButton4.Click = [this] { CommandButton4_Click(); };
  CommandButton5.Click = [this] { CommandButton5_Click(); };
  Command1.Click = [this] { Command1_Click(1); };
  Command2.Click = [this] { Command2_Click(1); };
  Command3.Click = [this] { Command3_Click(1); };
  TreeView1.Collapse = [this](ui::Node& node) { TreeView1_Collapse(node); };
  TreeView1.Expand = [this](ui::Node& node) { TreeView1_Expand(node); };
  TreeView1.MouseMove = [this] { TreeView1_MouseMove(); };
  TreeView1.NodeClick = [this](ui::Node& node) { TreeView1_NodeClick(node); };
  ListView1.ItemClick = [this](ui::ListItem& item) { ListView1_ItemClick(item); };
  ListView1.MouseMove = [this] { ListView1_MouseMove(); };
  TabStrip2.Click = [this] { TabStrip2_Click(); };
}

// Page switch: show the page of the selected tab, hide the one shown so far.
void FrmMain::TabStrip1_Click(int /*index*/) {
  State& s = state();
  ui::FormsTabStrip::Tab* tab = TabStrip1.SelectedItem();
  if (!tab) return;
  int index = tab->Index();
  if (index == s.cur_page) return;
  if (index < 1 || index > 4) return;  // no page behind it (the hidden design tab)
  Frame1[index].SetVisible(true);
  if (s.cur_page >= 1 && s.cur_page <= 4) Frame1[s.cur_page].SetVisible(false);
  s.cur_page = index;
}

// "Info": the About box, modal, with no owner window.
void FrmMain::CommandButton4_Click() { about::ShowAboutBox(); }

// Help: the shell opens help_dir + "Help.chm" with the program registered for
// compiled help files; what it does with a missing file is its own affair.
void FrmMain::CommandButton5_Click() {
  std::string file = ToAnsi(state().help_dir + u"Help.chm");
  ShellExecuteA(hwnd(), "open", file.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace sentence_bank
