// frmMain, the sentence bank's window: the catalogue tree and the sentence
// list above, the four pages of the lower tab strip below.
//
// The window's operations and handlers live one behaviour per file:
//   frm_main.cc    the window, its controls, pictures, page switch, Info, help
//   startup.cc     frmMain Load and Unload
//   tree.cc        Refresh_TreeView, Change_Node_Image
//   navigation.cc  the tree's Collapse, Expand, MouseMove, NodeClick
//   list.cc        Refresh_DescBox, the list's ItemClick and MouseMove, TabStrip2 Click
//   view.cc        Refresh_ModelBox
//   quote.cc       the three quote buttons
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls.h"

namespace sentence_bank {

class FrmMain : public ui::Form {
 public:
  FrmMain();
  ~FrmMain() override;

  // The window's one event, raised by the quote buttons with the text of
  // their language's box. Empty: nobody listens.
  std::function<void(const std::u16string& text)> ReferInternal;

  // Window operations: 0 done, -2 failed and already reported.
  int16_t Refresh_TreeView();
  int16_t Change_Node_Image(const std::u16string& v_node, int16_t v_dir_tag);
  int16_t Refresh_DescBox();
  int16_t Refresh_ModelBox();

  // Controls on the window. Arrays are indexed as the window names them:
  // pages and the display rows from 1 (element 0 unused), the edit-page
  // controls from 0.
  ui::Label Label1;
  ui::TreeView TreeView1;
  ui::Label Label2;
  ui::ListView ListView1;
  ui::TabStrip TabStrip2;
  ui::FormsTabStrip TabStrip1;
  std::array<ui::Frame, 5> Frame1;  // 1..4
  ui::CommandButton CommandButton4;  // "Info"
  ui::CommandButton CommandButton5;  // help
  ui::StatusBar sbStatusBar;
  ui::ImageList ImageList1;

  // Display page, Frame1(1).
  std::array<ui::Label, 4> Label3;    // 1..3
  std::array<ui::TextBox, 4> Text1;   // 1..3
  ui::CommandButton Command1;         // Command1(1) "中文引用"
  ui::CommandButton Command2;         // Command2(1) "英文引用"
  ui::CommandButton Command3;         // Command3(1) "德文引用"

  // Search page, Frame1(2).
  ui::Label Label6;
  ui::TextBox Text2;
  ui::CommandButton CommandButton3;

  // Catalogue-edit page, Frame1(3).
  std::array<ui::Label, 4> Label5;            // 0..3
  std::array<ui::TextBox, 3> Text3;           // 0..2
  std::array<ui::CheckBox, 3> Check1;         // 0..2
  std::array<ui::CommandButton, 3> CommandButton1;  // 0..2

  // Entry-edit page, Frame1(4).
  std::array<ui::Label, 2> Label4;                  // 0..1
  std::array<ui::CommandButton, 3> CommandButton2;  // 0..2

 protected:
  Style FormStyle() const override;
  void CreateControls() override;
  void OnLoad() override;    // frmMain Load (startup.cc)
  void OnUnload() override;  // frmMain Unload (startup.cc)

 private:
  // Handlers, each in the file of its behaviour.
  void TabStrip1_Click(int index);
  void CommandButton4_Click();
  void CommandButton5_Click();
  void Command1_Click(int16_t index);
  void Command2_Click(int16_t index);
  void Command3_Click(int16_t index);
  void TreeView1_Collapse(ui::Node& node);
  void TreeView1_Expand(ui::Node& node);
  void TreeView1_MouseMove();
  void TreeView1_NodeClick(ui::Node& node);
  void ListView1_ItemClick(ui::ListItem& item);
  void ListView1_MouseMove();
  void TabStrip2_Click();
};

}  // namespace sentence_bank
