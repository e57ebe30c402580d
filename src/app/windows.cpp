/*
 * Keeps one factory and one guarded pointer for each window id, and creates a window when it is
 * first asked for.
 */
#include "app/windows.h"

#include <QPointer>
#include <array>

#include "platform/form.h"

namespace windows {
namespace {
struct Slot {
  Factory factory;
  // Turns null by itself when the form is deleted, so a slot never holds a dangling pointer.
  QPointer<Form> form;
};

std::array<Slot, 6>& slotTable() {
  static std::array<Slot, 6> s;
  return s;
}

Slot& slotOf(Window w) { return slotTable()[size_t(w)]; }
}  // namespace

void provide(Window w, Factory factory) { slotOf(w).factory = std::move(factory); }

bool provided(Window w) { return bool(slotOf(w).factory); }

Form* ifLoaded(Window w) {
  Slot& s = slotOf(w);
  return s.form && s.form->isLoaded() ? s.form.data() : nullptr;
}

bool isLoaded(Window w) { return ifLoaded(w) != nullptr; }

Form* load(Window w) {
  if (Form* f = ifLoaded(w)) return f;
  Slot& s = slotOf(w);
  if (!s.factory) return nullptr;
  Form* f = s.factory();
  s.form = f;
  f->load();
  // Asked again instead of returning f, because the form may have unloaded itself, or been
  // deleted, during its own load.
  return ifLoaded(w);
}

IntervalGame& intervalGame() {
  static IntervalGame f;
  return f;
}

void provideIntervalGame(IntervalGame f) { intervalGame() = std::move(f); }
bool hasIntervalGame() { return bool(intervalGame()); }
void showIntervalGame(int gameIndex, bool show) {
  if (intervalGame()) intervalGame()(gameIndex, show);
}

Form* show(Window w) {
  Form* f = load(w);
  if (f) f->show();
  return f;
}

}  // namespace windows
