#pragma once

#include <array>
#include <map>

#include "app/windows.h"
#include "platform/controls.h"
#include "platform/download.h"
#include "platform/form.h"

// The entry window "当選番号登録": one frame per game with a draw-number box,
// the boxes of the draw's numbers, 削除 and 保存; 閉じる and DATA更新, which
// replaces the whole draw database by the one on the update server. It is
// the only writer of the draw database.
class frmINPUT : public Form {
  Q_OBJECT
 public:
  frmINPUT();
  ~frmINPUT() override;

  // ---- controls
  // The boxes 0..43 with gaps: per game g the draw-number box 10g, then its
  // numbers (LOTO: main, then bonus; Numbers: the digits from the left).
  std::map<int, ComboBox*> Combo1;
  Frame* Frame1 = nullptr;  // one per game, game order
  Frame* Frame2 = nullptr;
  Frame* Frame3 = nullptr;
  Frame* Frame4 = nullptr;
  Frame* Frame5 = nullptr;
  ImageBox* Image1 = nullptr;  // the games' logos
  ImageBox* Image2 = nullptr;
  ImageBox* Image3 = nullptr;
  ImageBox* Image4 = nullptr;
  ImageBox* Image5 = nullptr;
  PictureButton* Command1 = nullptr;  // store LOTO7 .. Numbers3
  PictureButton* Command2 = nullptr;
  PictureButton* Command3 = nullptr;
  PictureButton* Command4 = nullptr;
  PictureButton* Command5 = nullptr;
  PictureButton* Command6 = nullptr;  // close
  PictureButton* Command7 = nullptr;  // delete LOTO7 .. Numbers3
  PictureButton* Command8 = nullptr;
  PictureButton* Command9 = nullptr;
  PictureButton* Command10 = nullptr;
  PictureButton* Command11 = nullptr;
  PictureButton* Command12 = nullptr;  // online update

  ComboBox* box(int index) const;
  PictureButton* storeButton(int game) const;
  PictureButton* deleteButton(int game) const;

  // How the update downloads (time limit, largest file); tests shorten it.
  download::Options updateOptions;

  // ---- handlers
  void Form_Load() override;
  void Form_Unload() override;
  void Combo1_Click(int index);
  void Command6_Click();
  void Command12_Click();

 private:
  void buildControls();
  void setTabOrders();
  void store(int game);
  void remove(int game);
  // The main window re-reads game `game`'s list and shows it.
  void refreshMain(int game);
  // Paints the window at once, where a box that has just closed stood: the
  // lists read next run no event loop, so the window system's request to
  // paint that place would wait for them.
  void paintOverClosedBox();
  // Reads the draw-number lists and fills the digit lists. A list that
  // cannot be read is emptied and its game stored no more (until the lists
  // are read whole), or, with `keepUnread`, keeps what it showed. Returns
  // the games not read (game indices), and why in `why`.
  QList<int> readLists(bool keepUnread, QString* why);
  // After an update that changed the draws: every list of the main window
  // and of this one read again, waiting for another program once in all;
  // a list that cannot be read keeps what it showed, told in one message.
  void rereadAfterUpdate();
  // The main window's hidden draw tables read again, and its current list
  // when that could not be read after an update.
  void rereadMain();

  bool placed_ = false;
  // Per game: its draw-number list, made on demand, and whether the list
  // could be read at the last load (a store waits for that).
  std::array<class DrawNumberModel*, 5> drawLists_{};
  std::array<bool, 5> listRead_{};
  // A store or delete since the hidden draw tables were last read.
  bool tablesStale_ = false;
};
