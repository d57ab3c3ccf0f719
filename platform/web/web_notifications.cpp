/*
 * Passes the presenter's calls straight to C functions in the page's script, with strings as
 * null-terminated pointers and the script's int answer read as a bool. The constructor starts the
 * script's watching, so it is under way before a caller can ask for clicks.
 */
#include "platform/web/web_notifications.h"

#include <cstdlib>
#include <sstream>

// The page's script (web_notifications.js).
extern "C" {
void sevens_notifications_watch();
int sevens_notifications_show(const char* id, const char* title, const char* body);
void sevens_notifications_close_all();
char* sevens_notifications_take_clicks();
void sevens_notifications_ask();
}

namespace sevens::web {

WebNotificationPresenter::WebNotificationPresenter() { sevens_notifications_watch(); }

bool WebNotificationPresenter::Show(const std::string& notificationId, const std::string& title,
                                    const std::string& body) {
  return sevens_notifications_show(notificationId.c_str(), title.c_str(), body.c_str()) != 0;
}

void WebNotificationPresenter::CloseAll() { sevens_notifications_close_all(); }

std::vector<std::string> WebNotificationPresenter::TakeClicks() {
  std::vector<std::string> clicks;
  char* taken = sevens_notifications_take_clicks();
  if (!taken) return clicks;
  // One id a line: the script leaves out any id that holds a line break.
  std::istringstream lines{std::string(taken)};
  // The stream holds its own copy by now, so the script's buffer, which must come from malloc, can
  // go. A text of "a\nb" then yields the ids a and b.
  std::free(taken);
  for (std::string id; std::getline(lines, id);) clicks.push_back(id);
  return clicks;
}

void WebNotificationPresenter::AskPermission() { sevens_notifications_ask(); }

}  // namespace sevens::web
