// Another program on an X display, as a test needs one: a window of its own
// that takes the keyboard focus (the program the user works in), and, when
// asked, the owner of the PRIMARY and CLIPBOARD selections that never
// answers a request for their data (a program that is busy or hung).
//
//   x_other_program [--own PRIMARY] [--own CLIPBOARD]
//
// It reads DISPLAY. Once its window holds the focus (and it owns what it
// was asked to own) it writes "ready <window id>"; then one line for each
// thing that happens to it:
//   "request <selection> <target>"  a program asked for a selection's data
//   "key <keycode>"                 a key was typed into its window
//   "focus in" / "focus out"        its window got or lost the focus
// A line "focus" on its standard input gives its window the focus again.
// It ends when its standard input closes or its display goes away.

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

std::string nameOf(xcb_connection_t* c, xcb_atom_t a) {
  xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
  std::string name = r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r))) : "?";
  std::free(r);
  return name;
}

// The server's time now: a property change on our own window carries it.
xcb_timestamp_t serverTime(xcb_connection_t* c, xcb_window_t w, std::vector<xcb_generic_event_t*>& held) {
  const xcb_atom_t stamp = atomNamed(c, "_X_OTHER_PROGRAM_TIME");
  xcb_change_property(c, XCB_PROP_MODE_APPEND, w, stamp, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(c);
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
      if (p->window == w && p->atom == stamp) {
        const xcb_timestamp_t t = p->time;
        std::free(e);
        return t;
      }
    }
    held.push_back(e);
  }
  return XCB_CURRENT_TIME;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void takeFocus(xcb_connection_t* c, xcb_window_t w, xcb_timestamp_t time) {
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, time);
  xcb_flush(c);
}

// Notes one event.
void handle(xcb_connection_t* c, xcb_generic_event_t* e) {
  switch (e->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
      // Noted, never answered: the asker waits in vain.
      auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
      say("request " + nameOf(c, r->selection) + " " + nameOf(c, r->target));
      break;
    }
    case XCB_KEY_PRESS:
      say("key " + std::to_string(reinterpret_cast<xcb_key_press_event_t*>(e)->detail));
      break;
    case XCB_FOCUS_IN:
      say("focus in");
      break;
    case XCB_FOCUS_OUT:
      say("focus out");
      break;
    default: break;
  }
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> own;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--own") == 0 && i + 1 < argc) {
      own.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--own PRIMARY] [--own CLIPBOARD]\n", argv[0]);
      return 2;
    }
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x_other_program: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE |
                                                      XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                      XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 1000, 500, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "other program";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
  xcb_map_window(c, w);
  xcb_flush(c);

  // Events that arrive while setting up are handled afterwards.
  std::vector<xcb_generic_event_t*> held;
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
    held.push_back(e);
    if (mapped) break;
  }
  xcb_timestamp_t now = serverTime(c, w, held);
  takeFocus(c, w, now);
  // A program that sets its own user time, as toolkits do for the user's input.
  const xcb_atom_t userTime = atomNamed(c, "_NET_WM_USER_TIME");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, userTime, XCB_ATOM_CARDINAL, 32, 1, &now);
  for (const std::string& name : own) {
    const xcb_atom_t selection = atomNamed(c, name.c_str());
    xcb_set_selection_owner(c, w, selection, now);
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owns = r && r->owner == w;
    std::free(r);
    if (!owns) {
      std::fprintf(stderr, "x_other_program: could not take %s\n", name.c_str());
      return 1;
    }
  }
  xcb_flush(c);
  say("ready " + std::to_string(w));
  for (xcb_generic_event_t* e : held) {
    handle(c, e);
    std::free(e);
  }
  held.clear();

  std::string input;
  pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      handle(c, e);
      std::free(e);
    }
    if (xcb_connection_has_error(c)) return 0;
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) return 0;
      input.append(buffer, size_t(n));
      for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
        if (input.compare(0, end, "focus") == 0) takeFocus(c, w, serverTime(c, w, held));
      for (xcb_generic_event_t* e : held) {
        handle(c, e);
        std::free(e);
      }
      held.clear();
    }
  }
}
