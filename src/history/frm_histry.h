#pragma once

#include "app/windows.h"
#include "base/database.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

// The past-predictions window "過去の予想": the tickets saved from the
// mark-card window for the game that was current when this window loaded,
// highest draw first, each with its balls or tiles, the day it was saved and
// two buttons: 再購入 puts the ticket into the mark-card window's purchase
// list again, 削除 deletes it from the history.
class frmHISTRY : public Form {
  Q_OBJECT
 public:
  frmHISTRY();
  ~frmHISTRY() override;

  // The list's columns.
  enum Column {
    ColDraw = 1,      // 回数
    ColTicket = 2,    // 予想番号, with its balls or tiles
    ColGame = 3,      // 種類 (hidden)
    ColDate = 4,      // 日付 as "M月 d日"
    ColSpare = 5,     // the fifth column (hidden)
    ColBuyAgain = 6,  // button 再購入
    ColDelete = 7,    // button 削除
  };

  // ---- controls
  FlexGrid* VSF = nullptr;            // the saved tickets, no title row
  ImageBox* Image1 = nullptr;         // game logos LOTO7 .. Numbers3
  ImageBox* Image2 = nullptr;
  ImageBox* Image3 = nullptr;
  ImageBox* Image4 = nullptr;
  ImageBox* Image5 = nullptr;
  ImageBox* Image6 = nullptr;         // banner 過去の予想履歴
  ImageBox* Image7 = nullptr;         // header 回数
  ImageBox* Image8 = nullptr;         // header 予想番号
  ImageBox* Image9 = nullptr;         // header 日付
  CheckButton* Check1 = nullptr;      // keep on top
  PictureButton* Command1 = nullptr;  // close

  // The window's own connection to the history database, open from the
  // load to the unload.
  Database cnn2;

  // The game (BALL_CNT) the list was loaded for; 0 when none was current.
  int listedBallCnt() const { return listedBallCnt_; }
  // The logo of game index 0..4 (Image1 .. Image5).
  ImageBox* logo(int gameIndex) const;

  // ---- handlers
  void Form_Load() override;
  void Form_Unload() override;
  void Check1_Click();
  void Command1_Click();
  void VSF_Click();

 private:
  void buildControls();
  void layOutForGame();
  void fillList();
  void paintRow(int row);
  void buyAgain(int row);
  void deleteRow(int row);

  int listedBallCnt_ = 0;
};
