#pragma once

// How one window reaches another. Every window of the program has an id;
// the program's entry point (main.cpp), the one file that knows every window
// class, provides a factory for each, and a test provides the windows it
// drives. A window is loaded on its first use: load() creates it and runs its
// Form_Load without showing it; once it has been unloaded the next use loads
// a fresh one. Keep no pointer to another window across events: go through
// these calls each time.
//
// The window classes are only declared here, so two windows that reach each
// other (the mark-card and past-predictions windows) need not include each
// other's headers in theirs: a window's .cpp includes the header of the
// window whose controls it uses and calls, for example,
//   windows::load<frmMAIN>()->GET_ALLDATA();
// A window that only shows or places another needs no header at all:
//   windows::show(Window::History);

#include <functional>

class Form;
class frmMAIN;
class frmANALIZE;
class frmFORECAST;
class frmPRINT;
class frmINPUT;
class frmHISTRY;

enum class Window { Main, Analysis, Interval, MarkCard, Entry, History };

// The id of each window class.
template <class W>
inline constexpr Window windowOf = W::kWindow;  // only the classes below have one
template <> inline constexpr Window windowOf<frmMAIN> = Window::Main;
template <> inline constexpr Window windowOf<frmANALIZE> = Window::Analysis;
template <> inline constexpr Window windowOf<frmFORECAST> = Window::Interval;
template <> inline constexpr Window windowOf<frmPRINT> = Window::MarkCard;
template <> inline constexpr Window windowOf<frmINPUT> = Window::Entry;
template <> inline constexpr Window windowOf<frmHISTRY> = Window::History;

namespace windows {

using Factory = std::function<Form*()>;

// Makes `factory` create window `w` from now on (an empty factory: the
// program has no such window, and load() answers nullptr).
void provide(Window w, Factory factory);
template <class W>
void provide() {
  provide(windowOf<W>, [] { return new W(); });
}

// True when a factory for window `w` was provided.
bool provided(Window w);

// The window, loaded (its Form_Load run) when it is not; not shown. nullptr
// when no factory was provided, or when its load unloaded it again.
Form* load(Window w);
// The window when it is loaded, else nullptr; never loads.
Form* ifLoaded(Window w);
bool isLoaded(Window w);
// Loads the window when needed and shows it (modeless, in front).
Form* show(Window w);

// The same, typed; the caller includes the window's header.
template <class W>
W* load() {
  return static_cast<W*>(load(windowOf<W>));
}
template <class W>
W* ifLoaded() {
  return static_cast<W*>(ifLoaded(windowOf<W>));
}
template <class W>
W* show() {
  return static_cast<W*>(show(windowOf<W>));
}

// The interval window's game as the other windows choose it: selects the
// button of game `gameIndex` in the interval window (its click runs only
// when the button was off) and shows the window when `show`. The interval
// window provides it; until then there is none and the call does nothing.
using IntervalGame = std::function<void(int gameIndex, bool show)>;
void provideIntervalGame(IntervalGame f);
bool hasIntervalGame();
void showIntervalGame(int gameIndex, bool show = true);

}  // namespace windows
