// frmMain as built: every control at its place with its caption, font and
// design state, the overlaps and the Tab key's order, the page switch, the
// help button's hand-over to the shell and the "Info" box.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"
#include "tests/ui/ui_test_support.h"

namespace {

using sentence_bank::FrmMain;
using sentence_bank::state;
using ui_test::Pump;

// Loads the window on a machine without set-up (the start-up reports it and
// stops after setting up the page tabs, so every control keeps its design
// state), then puts the pages as a complete start-up leaves them: page tab 1
// selected, only the display page shown.
class FrmMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null key name deletes the whole section from the profile, so values stored earlier cannot
    // lead the load down another path.
    WriteProfileStringA("TAVREL_SENTE_QUILP", nullptr, nullptr);
    {
      // The watcher lives only for this block: it covers the message boxes raised while loading
      // and is gone before any test clicks.
      ui_test::BoxWatcher boxes;
      form.Load();
      Pump();
    }
    // A fatal failure in SetUp skips the test body, but TearDown still runs and unloads the form.
    ASSERT_TRUE(form.IsLoaded());
    // state() outlives the form, which is new for each test, so a page number left by the previous
    // test has to be overwritten here.
    state().cur_page = 1;
    // Selecting a tab from code switches no page (SelectingATabFromCodeChangesNoPage checks this),
    // so the page number and the four frames are set by hand to agree with it.
    form.TabStrip1.SetValue(1);
    for (int i = 1; i <= 4; ++i) form.Frame1[i].SetVisible(false);
    form.Frame1[1].SetVisible(true);
    ShowWindow(form.hwnd(), SW_SHOW);
    Pump();
  }
  void TearDown() override {
    ui_test::BoxWatcher boxes;
    form.Unload();
    Pump();
  }
  // A missing control is recorded as a non-fatal failure and returned as null, so callers that
  // loop over a table can skip it and still check the remaining rows.
  HWND Named(const char16_t* name) {
    HWND h = ui::FindByName(form.hwnd(), name);
    EXPECT_NE(h, nullptr) << tv::ToUtf8(name);
    return h;
  }
  void ClickPageTab(int index) {
    // The tab's position among the shown tabs (tab 0 is hidden).
    int position = 0;
    // Only shown tabs take up a position in the strip. For index 3, tab 0 adds nothing and tabs 1
    // and 2 add one each, which gives position 2.
    for (int i = 0; i < index; ++i) position += form.TabStrip1.Tabs(i).Visible() ? 1 : 0;
    ui_test::ClickCentre(form.TabStrip1.hwnd(), ui_test::TabRect(form.TabStrip1.hwnd(), position));
  }
  // Element 0 stands for Frame1[1], because the frames count from 1; {false, false, true, false}
  // therefore means that page 3 alone is shown.
  std::vector<bool> ShownPages() {
    std::vector<bool> shown;
    for (int i = 1; i <= 4; ++i) shown.push_back(form.Frame1[i].Visible());
    return shown;
  }
  FrmMain form;
};

// One row of the layout table. Positions are relative to the client area of the container, and all
// measures are in twips, 1440 to the inch: at 96 DPI a left of 120 is 8 pixels.
struct Place {
  const char16_t* name;
  const char16_t* container;  // nullptr: the window's client area
  int left, top, width, height;
};

// Some rows share a rectangle because the controls lie on top of each other: Label3(2) and
// Label3(3), Text1(2) and Text1(3), Command2(1) and Command3(1). When one of such a pair moves,
// its partner has to move with it.
const Place kPlaces[] = {
    {u"Label1", nullptr, 120, 120, 975, 375},
    {u"TreeView1", nullptr, 120, 480, 3855, 3495},
    {u"Label2", nullptr, 4080, 135, 6375, 375},
    {u"ListView1", nullptr, 4200, 480, 5950, 3495},
    {u"TabStrip2", nullptr, 4200, 480, 6300, 3495},
    {u"TabStrip1", nullptr, 120, 4180, 10335, 3275},
    {u"Frame1(1)", nullptr, 240, 4485, 10095, 2880},
    {u"Frame1(2)", nullptr, 240, 4560, 10095, 2775},
    {u"Frame1(3)", nullptr, 240, 4560, 10095, 2775},
    {u"Frame1(4)", nullptr, 240, 4560, 10095, 2775},
    {u"CommandButton4", nullptr, 8640, 4080, 855, 375},
    {u"CommandButton5", nullptr, 9600, 4080, 855, 375},
    {u"sbStatusBar", nullptr, 0, 7485, 10680, 270},
    {u"Label3(1)", u"Frame1(1)", 225, 585, 600, 255},
    {u"Text1(1)", u"Frame1(1)", 840, 465, 7095, 1000},
    {u"Command1(1)", u"Frame1(1)", 8280, 585, 1575, 495},
    {u"Label3(2)", u"Frame1(1)", 225, 1695, 600, 255},
    {u"Text1(2)", u"Frame1(1)", 840, 1575, 7095, 1000},
    {u"Command2(1)", u"Frame1(1)", 8280, 1695, 1575, 495},
    {u"Label3(3)", u"Frame1(1)", 225, 1695, 600, 255},
    {u"Text1(3)", u"Frame1(1)", 840, 1575, 7095, 1000},
    {u"Command3(1)", u"Frame1(1)", 8280, 1695, 1575, 495},
    {u"Label6", u"Frame1(2)", 1080, 840, 2055, 375},
    {u"Text2", u"Frame1(2)", 1080, 1440, 5895, 495},
    {u"CommandButton3", u"Frame1(2)", 7920, 1320, 1455, 615},
    {u"Label5(0)", u"Frame1(3)", 480, 600, 6975, 255},
    {u"Label5(1)", u"Frame1(3)", 480, 1080, 975, 255},
    {u"Label5(2)", u"Frame1(3)", 480, 1560, 975, 255},
    {u"Label5(3)", u"Frame1(3)", 480, 2040, 975, 255},
    {u"Text3(0)", u"Frame1(3)", 1560, 960, 5535, 400},
    {u"Text3(1)", u"Frame1(3)", 1560, 1440, 5535, 400},
    {u"Text3(2)", u"Frame1(3)", 1560, 1920, 5535, 400},
    {u"Check1(0)", u"Frame1(3)", 6600, 960, 1335, 375},
    {u"Check1(1)", u"Frame1(3)", 6600, 1440, 1335, 375},
    {u"Check1(2)", u"Frame1(3)", 6600, 1920, 1335, 375},
    {u"CommandButton1(0)", u"Frame1(3)", 8160, 360, 1575, 615},
    {u"CommandButton1(1)", u"Frame1(3)", 8160, 1080, 1575, 615},
    {u"CommandButton1(2)", u"Frame1(3)", 8160, 1800, 1575, 615},
    {u"Label4(0)", u"Frame1(4)", 480, 600, 6735, 615},
    {u"Label4(1)", u"Frame1(4)", 480, 1440, 6735, 615},
    {u"CommandButton2(0)", u"Frame1(4)", 8160, 360, 1575, 615},
    {u"CommandButton2(1)", u"Frame1(4)", 8160, 1080, 1575, 615},
    {u"CommandButton2(2)", u"Frame1(4)", 8160, 1800, 1575, 615},
};

// Checks parent and rectangle together, since the same numbers under another parent would put the
// control somewhere else on the screen.
TEST_F(FrmMainTest, EveryControlStandsAtItsPlace) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(tv::ToUtf8(p.name));
    HWND h = Named(p.name);
    if (!h) continue;
    HWND container = p.container ? Named(p.container) : form.hwnd();
    EXPECT_EQ(GetParent(h), container);
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect answers in screen coordinates. A RECT is laid out as two POINTs, so mapping
    // two points from the screen (null) turns both corners into container coordinates in one call.
    MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&r), 2);
    // The expected values go through the twips conversion too, so the table holds at whatever DPI
    // the test runs.
    EXPECT_EQ(r.left, ui::TwipsToPixelsX(p.left));
    EXPECT_EQ(r.top, ui::TwipsToPixelsY(p.top));
    EXPECT_EQ(r.right - r.left, ui::TwipsToPixelsX(p.width));
    EXPECT_EQ(r.bottom - r.top, ui::TwipsToPixelsY(p.height));
  }
}

TEST_F(FrmMainTest, TheWindowHasAFixedBorderAndItsClientArea) {
  LONG style = GetWindowLongW(form.hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT client;
  GetClientRect(form.hwnd(), &client);
  // The size is checked on the client area, so the thickness of borders and title bar, which
  // varies with the system's settings, plays no part.
  EXPECT_EQ(client.right, ui::TwipsToPixelsX(10680));
  EXPECT_EQ(client.bottom, ui::TwipsToPixelsY(7755));
  EXPECT_NE(SendMessageW(form.hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
  // Centred on the work area.
  RECT window, work;
  GetWindowRect(form.hwnd(), &window);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // One pixel of tolerance, because halving an odd sum drops half a pixel on either side of the
  // comparison.
  EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

// Returns the face name and, through `height`, the logical height of the control's font, checking
// the character set on the way. For a control without a font of its own GetObjectW fills nothing
// in, so the zeroed LOGFONTW makes the caller's comparisons fail instead of reading garbage.
std::u16string FaceOf(HWND h, int* height) {
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  *height = lf.lfHeight;
  EXPECT_EQ(lf.lfCharSet, 134);
  return reinterpret_cast<const char16_t*>(lf.lfFaceName);
}

TEST_F(FrmMainTest, CaptionsAndFonts) {
  struct Case {
    const char16_t* name;
    const char16_t* caption;
    double points;
  } cases[] = {{u"Label1", u"目录：", 10.5},        {u"Command1(1)", u"中文引用", 10.5},
               {u"Command2(1)", u"英文引用", 10.5}, {u"Command3(1)", u"德文引用", 10.5},
               {u"Label3(1)", u"中文:", 10.5},      {u"Label6", u"请输入查询关键词：", 10.5},
               {u"CommandButton3", u" 搜索", 10.5}, {u"Label5(0)", u"1级目录：", 10.5},
               {u"Check1(0)", u"底层目录", 10.5},   {u"CommandButton1(2)", u"删除目录", 10.5},
               {u"Label4(1)", u"当前句条：", 10.5}, {u"CommandButton2(0)", u"增加句条", 10.5},
               {u"CommandButton4", u"Info", 9},     {u"CommandButton5", u"", 10.5}};
  // The screen's vertical DPI is needed to turn the point sizes of the table into pixel heights.
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  for (const Case& c : cases) {
    SCOPED_TRACE(tv::ToUtf8(c.name));
    HWND h = Named(c.name);
    if (!h) continue;
    EXPECT_EQ(ui_test::Text(h), c.caption);
    int height = 0;
    EXPECT_EQ(FaceOf(h, &height), u"宋体");
    // A negative lfHeight means character height without internal leading. Tenths of a point keep
    // the half in 10.5 exact: at 96 DPI, 105 * 96 / 720 = 14, so the height is -14; 9 points give
    // -12.
    EXPECT_EQ(height, -MulDiv(static_cast<int>(c.points * 10), dpi, 720));
  }
  EXPECT_EQ(form.sbStatusBar.PanelText(1), u"状态");
  EXPECT_EQ(form.TabStrip2.TabCount(), 2);
}

TEST_F(FrmMainTest, DesignStates) {
  struct Case {
    const char16_t* name;
    bool visible, enabled;
  } cases[] = {{u"Command1(1)", true, true},  {u"Command2(1)", true, false},   {u"Label3(3)", false, true},
               {u"Text1(3)", false, true},    {u"Command3(1)", false, false},  {u"Label6", true, false},
               {u"Text2", true, false},       {u"CommandButton3", true, false}, {u"Check1(1)", false, false},
               {u"Text3(0)", true, false},    {u"Label4(0)", true, false},     {u"CommandButton2(2)", true, false},
               {u"Frame1(2)", false, false},  {u"Frame1(3)", false, false},    {u"Frame1(4)", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tv::ToUtf8(c.name));
    HWND h = Named(c.name);
    if (!h) continue;
    // The style bit is the control's own visibility. IsWindowVisible would also ask the parents,
    // and Label6, listed as visible, stands in the hidden Frame1(2).
    EXPECT_EQ((GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0, c.visible);
    EXPECT_EQ(IsWindowEnabled(h) != FALSE, c.enabled);
  }
  // The text boxes of the display page: locked, multi-line, scrolling, 5000 characters.
  for (const char16_t* name : {u"Text1(1)", u"Text1(2)", u"Text1(3)"}) {
    HWND h = Named(name);
    LONG style = GetWindowLongW(h, GWL_STYLE);
    EXPECT_TRUE((style & ES_READONLY) && (style & ES_MULTILINE) && (style & WS_VSCROLL));
    EXPECT_EQ(SendMessageW(h, EM_GETLIMITTEXT, 0, 0), 5000);
  }
  EXPECT_EQ(SendMessageW(Named(u"Text2"), EM_GETLIMITTEXT, 0, 0), 255);
}

// Position of a window among its siblings, 0 = in front.
int ZOrder(HWND h) {
  int n = 0;
  // GW_CHILD gives the frontmost child and GW_HWNDNEXT walks towards the back, so n counts the
  // windows lying in front of `h`.
  for (HWND w = GetWindow(GetParent(h), GW_CHILD); w && w != h; w = GetWindow(w, GW_HWNDNEXT)) ++n;
  return n;
}

// The numbers compare only among siblings, and all these controls are direct children of the
// window. The list starts at the same corner as TabStrip2 and leaves only the last 350 twips of
// its width free (5950 of 6300), while pages and buttons lie over TabStrip1; placed behind the
// strips, they would be covered by them.
TEST_F(FrmMainTest, OverlapsListBeforeLanguageTabsPagesAndButtonsBeforePageTabs) {
  EXPECT_LT(ZOrder(form.ListView1.hwnd()), ZOrder(form.TabStrip2.hwnd()));
  for (ui::Control* c : std::initializer_list<ui::Control*>{&form.Frame1[1], &form.Frame1[2], &form.Frame1[3],
                                                            &form.Frame1[4], &form.CommandButton4,
                                                            &form.CommandButton5}) {
    EXPECT_LT(ZOrder(c->hwnd()), ZOrder(form.TabStrip1.hwnd()));
  }
}

// The list starts and ends with TreeView1, so the last of the nine presses also checks that the
// focus wraps round. Command2(1) is absent because it is disabled in the design state, while the
// locked text boxes still take their turn.
TEST_F(FrmMainTest, TabKeyMovesTheFocusInTheWindowsOrder) {
  const char16_t* order[] = {u"TreeView1", u"ListView1", u"Command1(1)", u"Text1(1)", u"Text1(2)", u"TabStrip1",
                             u"CommandButton4", u"CommandButton5", u"TabStrip2", u"TreeView1"};
  ui_test::Activate(form.hwnd());
  SetFocus(form.TreeView1.hwnd());
  ASSERT_EQ(GetFocus(), form.TreeView1.hwnd());
  // Starts at 1 because order[0] already has the focus; order[i - 1] names the control the key was
  // pressed on.
  for (size_t i = 1; i < std::size(order); ++i) {
    ui_test::Activate(form.hwnd());  // the window gives the focus back to its control
    ui_test::PressKey(GetFocus(), VK_TAB);
    // GetFocus gives null while the window of another program has the focus, so the activation is
    // restored before reading the result as well as before pressing.
    ui_test::Activate(form.hwnd());
    EXPECT_EQ(ui::NameOf(GetFocus()), order[i]) << "after " << tv::ToUtf8(order[i - 1]);
  }
}

TEST_F(FrmMainTest, PageTabsAsTheStartUpLeavesThem) {
  ui::FormsTabStrip& t = form.TabStrip1;
  ASSERT_EQ(t.TabCount(), 5);
  EXPECT_FALSE(t.Tabs(0).Visible());
  // The collection counts five tabs but the native control holds four items: a hidden tab is not
  // in the control at all, which is why ClickPageTab counts shown tabs.
  EXPECT_EQ(SendMessageW(t.hwnd(), TCM_GETITEMCOUNT, 0, 0), 4);
  const char16_t* captions[] = {u"  显示  ", u"  搜索  ", u"  目录扩展  ", u"  句条扩展  "};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.Tabs(i).Caption(), captions[i - 1]);
  EXPECT_EQ(t.Value(), 1);
}

TEST_F(FrmMainTest, ClickingTheVisiblePagesTabChangesNothing) {
  ClickPageTab(1);
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(FrmMainTest, SwitchingToPageThreeAndBack) {
  // Enabled here so that the click does not depend on the state in which the load left this tab.
  form.TabStrip1.Tabs(3).SetEnabled(true);
  ClickPageTab(3);
  EXPECT_EQ(state().cur_page, 3);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{false, false, true, false}));
  // The page is shown greyed: its frame and what is on it take no input.
  EXPECT_FALSE(IsWindowEnabled(Named(u"Text3(0)")));
  ClickPageTab(1);
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(FrmMainTest, DisabledPageTabCannotBeChosen) {
  form.TabStrip1.Tabs(4).SetEnabled(false);
  // A refused click has to leave three things in step: the page number, the strip's selected tab
  // and the shown frame.
  ClickPageTab(4);
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_EQ(form.TabStrip1.Value(), 1);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(FrmMainTest, SelectingATabFromCodeChangesNoPage) {
  form.TabStrip1.SetValue(2);
  // Delivers whatever the selection may have queued, so that a late page switch would be seen by
  // the checks below.
  Pump();
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false, false, false}));
}

// Disabling a page must not stop it from being shown: visibility follows the tab, input follows
// the frame.
TEST_F(FrmMainTest, PagesDisabledAllTogetherAreStillShownGreyed) {
  for (int i = 1; i <= 4; ++i) form.Frame1[i].SetEnabled(false);
  ClickPageTab(2);
  EXPECT_EQ(state().cur_page, 2);
  EXPECT_EQ(ShownPages(), (std::vector<bool>{false, true, false, false}));
  ClickPageTab(1);
  EXPECT_TRUE(form.Frame1[1].Visible());
  // IsWindowEnabled looks only at the window's own flag, so the frame's disabling must have
  // reached the button's window, while the button's Enabled property below keeps its own value.
  EXPECT_FALSE(IsWindowEnabled(Named(u"Command1(1)")));
  EXPECT_TRUE(form.Command1.Enabled());
}

// The help button: the shell opens help_dir + "Help.chm" with the program
// registered for compiled help, here a recorder beside the test.
class HelpButtonTest : public FrmMainTest {
 protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    dir_ = self;
    // Cuts after the last backslash and keeps it, so file names can be appended directly:
    // C:\t\a.exe becomes C:\t\.
    dir_ = dir_.substr(0, dir_.find_last_of(L'\\') + 1);
    // Opened() takes the file's existence as the sign that the recorder ran, so a leftover from an
    // earlier run has to go first.
    DeleteFileW((dir_ + L"opened.txt").c_str());
    // The shell puts the path of the opened file in place of %1; the quotes keep a path with
    // spaces in one argument, and the test later searches for them.
    std::wstring command = L"\"" + dir_ + L"record_args.exe\" \"%1\"";
    // The class key as the shell reads it (Wine's HKCR is the machine's).
    wchar_t old[256] = L"";
    LONG size = sizeof old;
    // Remembers the class registered for .chm so that TearDown can put it back; an empty
    // old_class_ means there was none.
    if (RegQueryValueW(HKEY_CLASSES_ROOT, L".chm", old, &size) == ERROR_SUCCESS) old_class_ = old;
    // The shell resolves the file in two steps, from the extension to the class name and from the
    // class to its open command, so both keys are needed.
    Set(L".chm", L"tv.test.chmfile");
    Set(L"tv.test.chmfile\\shell\\open\\command", command);
    // A help file to open, in a folder of its own.
    help_ = dir_ + L"help\\";
    CreateDirectoryW(help_.c_str(), nullptr);
    // The file has to exist for the shell to open it, but may stay empty, because the recorder
    // only notes its command line and never reads it.
    CloseHandle(CreateFileW((help_ + L"Help.chm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"tv.test.chmfile");
    // With no earlier class the whole extension key is removed; otherwise its default value is
    // written back.
    if (old_class_.empty())
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".chm");
    else
      Set(L".chm", old_class_);
    // state() is shared by all tests of the process, so the folder must not stay behind for the
    // next one.
    state().help_dir.clear();
    FrmMainTest::TearDown();
  }
  // Writes the default value of a key under HKEY_CLASSES_ROOT, creating the key when needed. The
  // fatal assertion requires a void function and leaves only Set itself, not its caller.
  static void Set(const wchar_t* key, const std::wstring& value) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    // REG_SZ data is sized in bytes and includes the terminating null, hence the + 1.
    RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
  }
  // The shell starts the recorder as a separate process, so its file is polled for, up to 500
  // times 20 ms, about 10 seconds; an empty result means it never came. The recorder writes under
  // a temporary name and renames at the end, so a file found here is complete.
  std::wstring Opened() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(std::wstring(dir_ + L"opened.txt").c_str(), std::ios::binary);
      if (in) {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The recorder writes raw wide characters without a byte order mark, so the bytes are
        // taken over as they are, two to a character.
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
      }
      Sleep(20);
    }
    return L"";
  }
  std::wstring dir_, help_, old_class_;
};

TEST_F(HelpButtonTest, OpensHelpChmInTheHelpDirectoryShown) {
  state().help_dir = reinterpret_cast<const char16_t*>(help_.c_str());
  SendMessageW(form.CommandButton5.hwnd(), BM_CLICK, 0, 0);
  Pump();
  std::wstring opened = Opened();
  ASSERT_FALSE(opened.empty()) << "the shell started nothing";
  std::wstring expected = help_ + L"Help.chm";
  // The shell may hand over the long or the short form of the path; the name
  // and the folder are what count.
  EXPECT_NE(opened.find(L"Help.chm"), std::wstring::npos) << std::string(opened.begin(), opened.end());
  // The recorder puts the show command on a line of its own after the command line, hence the
  // leading newline in the search.
  EXPECT_NE(opened.find(L"\nshow=5"), std::wstring::npos) << std::string(opened.begin(), opened.end());
  wchar_t full[MAX_PATH];
  // The command line reads "...\record_args.exe" "...\Help.chm". The search finds the quote, space
  // and quote between the two parts, and + 3 steps over them to the first character of the path;
  // the next quote ends it.
  size_t start = opened.find(L"\" \"") + 3;
  std::wstring arg = opened.substr(start, opened.find(L'"', start) - start);
  GetLongPathNameW(arg.c_str(), full, MAX_PATH);
  // Compared without regard to case, as Windows file names are.
  EXPECT_EQ(_wcsicmp(full, expected.c_str()), 0) << std::string(arg.begin(), arg.end());
}

// "Info": a modal box with no owner; the main window takes no input until it
// is closed, and each press shows a freshly loaded box.
TEST_F(FrmMainTest, InfoShowsAModalBoxEachTime) {
  // The second round shows that closing the box leaves the window able to open it again.
  for (int round = 0; round < 2; ++round) {
    // Written by the closer thread and read by this one, hence atomic; `found` also ends the
    // closer's loop.
    std::atomic<bool> main_disabled{false}, found{false};
    HWND main = form.hwnd();
    // The click below does not return until the modal box is closed, so a second thread has to
    // find the box and press OK. It looks for about 5 seconds, 500 times 10 ms.
    std::thread closer([&] {
      for (int i = 0; i < 500 && !found; ++i) {
        HWND box = FindWindowW(L"TvForm", L"Info");
        if (box && IsWindowVisible(box)) {
          found = true;
          // Sampled while the box is still open; after it closes the main window is enabled again,
          // as checked below.
          main_disabled = !IsWindowEnabled(main);
          EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
          HWND ok = ui::FindByName(box, u"Command1");
          EXPECT_EQ(ui_test::Text(ok), u"OK");
          // Posted, not sent, so this thread does not wait for the box's thread to finish handling
          // the click.
          PostMessageW(ok, BM_CLICK, 0, 0);
        }
        Sleep(10);
      }
    });
    SendMessageW(form.CommandButton4.hwnd(), BM_CLICK, 0, 0);
    // The thread captures this round's locals by reference, so it must end before they are read
    // and go out of scope.
    closer.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(main_disabled);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(FindWindowW(L"TvForm", L"Info"), nullptr);
  }
}

}  // namespace
