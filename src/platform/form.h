#pragma once

// The window model. A window (Form) is a top-level widget whose controls are
// members and whose behaviour is one handler per event:
//   Form_Load       the window is loaded: on its first use, before it is
//                   shown (load()); a window may also call it again
//                   itself to rebuild everything;
//   Form_Activate   the window became the active window, coming from another
//                   of the program's windows (or shown for the first time);
//                   coming back from a message box or another program runs
//                   nothing, nor does an activation while the program is
//                   busy (platform/busy.h), then or later;
//   Form_QueryUnload(cancel)  closing is asked for (close box or unload());
//                   cancel = true keeps the window;
//   Form_Unload     the window is being unloaded; afterwards it is destroyed
//                   and its next use loads a fresh one.
// With key preview on, Form_KeyDown and Form_KeyPress see every key of the
// window's controls first; setting the code to 0 swallows the key (see
// ControlEvents in controls.h for the order of the handlers).
//
// Sizes and places of a window are in twips and count the window's frame,
// as the windows' layouts do: width = client width + the frame allowance,
// one allowance for every window with a title bar (120 across and 450 down)
// whatever frame the window system draws, so a window's client area is
// always the one its controls were laid out in. Size a window through
// twips::place and its kin: a fixed border keeps the size set there. A
// window is centred, set beside another and kept on the screen by the
// frame really drawn (twips::outerOnScreen). A window whose frame would
// run past the screen's available area shows its client area in a view
// that scrolls (see show()).

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/controls.h"

class Form : public QWidget, public KeyPreviewer {
  Q_OBJECT
 public:
  // Why a window is being unloaded (passed to Form_QueryUnload via
  // unloadMode()): its close box, the program's own code, or the program
  // ending.
  enum class UnloadMode { CloseBox, Code, EndOfProgram };
  enum BorderStyle { BorderNone = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // ---- events, for the window to override (public: windows and tests call
  // them directly).
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
  virtual void Form_Unload() {}
  virtual void Form_KeyDown(int& keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void Form_KeyPress(int& keyAscii) { (void)keyAscii; }

  // ---- life cycle
  // Loads the window when it is not loaded: marks it loaded, then runs
  // Form_Load. Does not show it.
  void load();
  bool isLoaded() const { return loaded_; }
  // Closes the window as the code's Unload does: Form_QueryUnload (may
  // cancel: returns false), Form_Unload, then hides it and deletes it later.
  bool unload(UnloadMode mode = UnloadMode::Code);
  // The two steps of unload, for closing several windows as one: ask every
  // window first, then unload them all. queryUnload runs Form_QueryUnload
  // and answers whether the window may close.
  bool queryUnload(UnloadMode mode);
  void unloadWithoutAsking();
  UnloadMode unloadMode() const { return mode_; }
  // Shows the window modeless and brings it to the front (loads it first
  // when needed): a minimised window is restored, and a window whose place
  // runs off the screen is moved inside its available area, as little as
  // needed (windowservices::keepInsideScreen). A window whose frame would
  // be larger than that area shows its client area in a view that scrolls
  // (its controls on a widget of the whole client area inside it, where
  // they were laid out), as large as the area allows; standing where it
  // was centred, it is centred again as it now stands. From then on the
  // view follows the client area's size. Where the window fits, nothing
  // of this happens.
  void show();

  // ---- key preview
  void setKeyPreview(bool on) { keyPreview_ = on; }

  // ---- caption and frame
  QString caption() const { return windowTitle(); }
  void setCaption(const QString& s) { setWindowTitle(s); }
  // Border style, the control box (close box) and the minimise / maximise
  // buttons. A fixed border keeps the size that the window sets.
  void setBorderStyle(BorderStyle s);
  BorderStyle borderStyle() const { return border_; }
  void setControlBox(bool on);
  void setMinButton(bool on);
  void setMaxButton(bool on);
  // The frame allowance, the twips that the frame adds to the client area
  // (both sides together), is 120 across and 450 down (a title bar), 0
  // without border. Places and sizes of the window are set and read with
  // twips::place and its kin (platform/twips.h), which count it.
  //
  // Centres the window's outer rectangle (twips::outerOnScreen) on the
  // available area of its screen, or on the outer rectangle of `owner`.
  // Placed so before the window system has told the window's own frame
  // (before it is first shown, while no window of the program was framed),
  // the window is placed again by its own frame once it is framed, unless
  // it was moved meanwhile.
  void centerOnScreen();
  void centerOver(const QWidget* owner);
  // How the program's windows start: `caption`, a fixed single border, no
  // minimise or maximise button, and a client area of width × height twips,
  // the area its controls are laid out in (the frame allowance is added).
  void setFixedWindow(const QString& caption, int width, int height);

  // Window background: a colour and/or a face painted under the controls.
  void setBackColor(const QColor& c);
  void setBackFace(FaceFn face);

  // KeyPreviewer
  bool previewsKeys() const override { return keyPreview_; }
  void previewKeyDown(int& keyCode, int shift) override { Form_KeyDown(keyCode, shift); }
  void previewKeyPress(int& keyAscii) override { Form_KeyPress(keyAscii); }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void applyFlags();
  void applyFixedSize();
  // How the window was last centred, and on what outer rectangle of its
  // own, until the window system has framed it.
  enum class Placement { None, Screen, Owner };
  void centerIn(const QRect& around, Placement how, const QWidget* owner);
  void placeAgainOnceFramed();
  // The client area in a view that scrolls, for a window too large for its
  // screen: fitToScreen puts it there (once), sizeView makes the window as
  // large as the client area and the screen allow.
  void fitToScreen();
  void sizeView();
  class ClientArea;
  class ClientView;

  bool loaded_ = false;
  bool unloading_ = false;
  bool keyPreview_ = false;
  UnloadMode mode_ = UnloadMode::Code;
  BorderStyle border_ = Sizable;
  bool controlBox_ = true, minButton_ = true, maxButton_ = true;
  Placement placement_ = Placement::None;
  QPointer<const QWidget> placedOver_;
  QRect placedOuter_;
  Placement centredBy_ = Placement::None;  // how it was last centred, framed or not
  ClientView* view_ = nullptr;
  ClientArea* client_ = nullptr;
  FaceFn backFace_;
};

// Every loaded window.
namespace Forms {
// Loaded windows in load order.
std::vector<Form*> loaded();
// Unloads every loaded window, the most recently loaded first, each with its
// Form_QueryUnload and Form_Unload. A window that cancels stays loaded;
// returns false when any did.
bool unloadAll();
// Unloads every loaded window but `except` as one, the most recently loaded
// first: every window's Form_QueryUnload is asked first; when one cancels,
// nothing is unloaded and the answer is false; otherwise every window's
// Form_Unload runs.
bool unloadAllOrNone(Form::UnloadMode mode, Form* except = nullptr);
}  // namespace Forms
