// Shows frmMain with sample content, page by page, for scripts/screenshot.sh:
// for each view it writes "ready-<name>" into the folder given as its
// argument and waits for "next-<name>" (the script has taken the picture).
#include <windows.h>

#include <string>

#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Set once in main before the second thread starts, then only read, by Shot and by CloseInfoBox.
// It needs no trailing backslash, since the file names bring their own.
std::wstring sync_dir;

// Waits while still delivering messages, so the window can paint itself; the short sleep keeps the
// loop from using a whole processor.
void PumpFor(int ms) {
  DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    ui_test::Pump();
    Sleep(10);
  }
}

// The 700 ms let painting settle before the ready file announces the view.
void Shot(const std::wstring& name) {
  PumpFor(700);
  CloseHandle(CreateFileW((sync_dir + L"\\ready-" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                          nullptr));
  std::wstring next = sync_dir + L"\\next-" + name;
  // Waits for the script's answer for at most 3000 rounds of 10 ms, about 30 seconds, then goes on
  // without it, so a missing script cannot hang the program.
  for (int i = 0; i < 3000 && GetFileAttributesW(next.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
    ui_test::Pump();
    Sleep(10);
  }
}

void Fill(sentence_bank::FrmMain& f) {
  ui::TreeView& t = f.TreeView1;
  t.Clear();
  struct Row {
    const char16_t *key, *parent, *text;
    int image, selected;
  } rows[] = {
      {u"A000001", nullptr, u"1.商务往来", 1, 1},      {u"A000002", u"A000001", u"1.询价", 6, 5},
      {u"A000003", u"A000001", u"2.报价", 6, 5},        {u"A000004", u"A000001", u"3.订货", 2, 2},
      {u"A000005", nullptr, u"2.社交礼仪", 2, 2},      {u"A000009", nullptr, u"9.自编目录", 9, 9},
      {u"A000010", u"A000009", u"1.我的句子", 10, 11},
  };
  // All rows are added first and hung under their parents in a second pass, so a child may stand
  // before its parent in the table.
  for (const Row& r : rows) t.Add(r.key, r.text, r.image, r.selected);
  for (const Row& r : rows) {
    if (r.parent) t.Item(r.key).SetParent(t.Item(r.parent));
  }
  t.Item(u"A000001").SetExpanded(true);
  t.Item(u"A000009").SetExpanded(true);
  t.Item(u"A000002").SetSelected(true);
  f.Label2.SetCaption(u"句条：商务往来|询价|( 3句)");
  const char16_t* sentences[] = {u"感谢您对我公司产品的关注。", u"请报贵方最优惠的价格。",
                                 u"如能告知交货期限，不胜感激。"};
  int n = 1;
  // Builds the keys S000001 to S000003 from n; the single digit holds for up to nine sentences.
  // The selection below relies on the first key.
  for (const char16_t* s : sentences) f.ListView1.Add(u"S00000" + std::u16string(1, u'0' + n++), s, 7, 7);
  f.ListView1.SetColumnWidth(8000);
  f.ListView1.Item(u"S000001").SetSelected(true);
  f.Text1[1].SetText(u"感谢您对我公司产品的关注。随函附上最新的产品目录和价目表，供您参考。");
  f.Text1[2].SetText(u"Thank you for your interest in our products. Enclosed please find our latest catalogue "
                     u"and price list for your reference.");
  f.Command2.SetEnabled(true);
  f.Label5[0].SetCaption(u"1级目录：  自编目录");
  f.Text3[0].SetText(u"我的句子");
  f.Label4[0].SetCaption(u"当前目录：自编目录|我的句子|");
  f.Label4[1].SetCaption(u"当前句条：感谢您对我公司产品的关注。");
  f.TabStrip1.Tabs(3).SetEnabled(true);
  // Stays disabled for the first three pictures; main enables it before choosing page 4.
  f.TabStrip1.Tabs(4).SetEnabled(false);
}

// Takes the picture of the About box stand-in and closes it.
DWORD WINAPI CloseInfoBox(void*) {
  HWND box = nullptr;
  // Runs on its own thread, because main's thread is held inside the button click while the box is
  // open. Looks for the box for about 5 seconds.
  for (int i = 0; i < 500 && !(box = FindWindowW(L"TvForm", L"Info")); ++i) Sleep(10);
  Sleep(700);
  CloseHandle(
      CreateFileW((sync_dir + L"\\ready-info").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  std::wstring next = sync_dir + L"\\next-info";
  // Sleeps without pumping: the box belongs to main's thread, whose modal loop keeps it painted.
  for (int i = 0; i < 3000 && GetFileAttributesW(next.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
  // Closing the box ends the modal loop and lets the click in main return.
  if (box) PostMessageW(box, WM_CLOSE, 0, 0);
  return 0;
}

// Clicks the tab, because setting the strip's value from code switches no page. Hidden tabs take
// no position: index 2 gives position 1 when tab 0 is hidden.
void ChoosePage(sentence_bank::FrmMain& f, int index) {
  int position = 0;
  for (int i = 0; i < index; ++i) position += f.TabStrip1.Tabs(i).Visible() ? 1 : 0;
  ui_test::ClickCentre(f.TabStrip1.hwnd(), ui_test::TabRect(f.TabStrip1.hwnd(), position));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string arg = argv[1];
  sync_dir.assign(arg.begin(), arg.end());
  sentence_bank::FrmMain f;
  {
    ui_test::BoxWatcher boxes;  // start-up messages of a machine without set-up
    f.Load();
    ui_test::Pump();
  }
  sentence_bank::State& s = sentence_bank::state();
  s.cur_page = 1;
  f.TabStrip1.SetValue(1);
  for (int i = 1; i <= 4; ++i) f.Frame1[i].SetVisible(false);
  f.Frame1[1].SetVisible(true);
  Fill(f);
  f.Show();
  f.TreeView1.SetFocus();
  Shot(L"page1-display");
  ChoosePage(f, 2);
  Shot(L"page2-search");
  ChoosePage(f, 3);
  Shot(L"page3-catalogue");
  f.TabStrip1.Tabs(4).SetEnabled(true);
  ChoosePage(f, 4);
  Shot(L"page4-entry");
  ChoosePage(f, 1);
  f.TabStrip2.Tabs(2).SetSelected(true);
  // Started before the click, which blocks until the box is closed.
  HANDLE closer = CreateThread(nullptr, 0, &CloseInfoBox, nullptr, 0, nullptr);
  SendMessageW(f.CommandButton4.hwnd(), BM_CLICK, 0, 0);
  // The closer must be finished before its handle is closed and the form unloaded.
  WaitForSingleObject(closer, INFINITE);
  CloseHandle(closer);
  f.Unload();
  return 0;
}
