// frmMain Load and Unload: the start-up sequence and the shutdown.
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {

void FrmMain::OnLoad() {
  SetCaption(u"Brivane");
  Check1[0].SetValue(0);
  Check1[1].SetValue(0);
  Check1[2].SetValue(1);
  TabStrip1.Tabs(0).SetVisible(false);
  TabStrip1.Tabs(1).SetCaption(u"  显示  ");
  TabStrip1.Tabs(1).SetControlTipText(u"显示句条");
  TabStrip1.AddTab(u"", u"  搜索  ", 2);
  TabStrip1.Tabs(2).SetControlTipText(u"搜索句条");
  TabStrip1.AddTab(u"", u"  目录扩展  ", 3);
  TabStrip1.Tabs(3).SetControlTipText(u"增加、编辑或删除目录");
  TabStrip1.AddTab(u"", u"  句条扩展  ", 4);
  TabStrip1.Tabs(4).SetControlTipText(u"增加、编辑或删除句条");

  State& s = state();
  s.load_status = 0;
  s.is_loading = 1;
  s.search_mode = 0;
  s.cur_page = 1;
  s.cur_lang = 1;
  TabStrip1.SetValue(s.cur_page);
  TabStrip2.Tabs(1).SetSelected(true);
  for (int i = 1; i <= 4; ++i) Frame1[i].SetVisible(false);
  Frame1[s.cur_page].SetVisible(true);
}

void FrmMain::OnUnload() { state().is_loading = 0; }

}  // namespace sentence_bank
