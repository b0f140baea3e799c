// digitfit in the browser: the page (index.html, shell.js) loads this program, which runs the game on
// the page's canvas. The page calls back into it through the functions below.
#include <emscripten.h>

#include <string>

#include "apps/web/WebApp.h"

namespace {

digitfit::web::WebApp* app = nullptr;

// clang-format off
EM_JS(void, page_started, (int ok), { Module.digitfitStarted(ok != 0); });
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void digitfit_resize(int width, int height) {
  if (app) app->Resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void digitfit_redraw() {
  if (app) app->Redraw();
}

EMSCRIPTEN_KEEPALIVE int digitfit_back() { return app && app->Back() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void digitfit_store_lock_settled() {
  if (app) app->StoreLockSettled();
}

// The answer stays valid until the next query.
EMSCRIPTEN_KEEPALIVE const char* digitfit_query(const char* line) {
  static std::string answer;
  answer = app ? app->Query(line) : std::string();
  return answer.c_str();
}

}  // extern "C"

int main() {
  // Lives as long as the page: the browser's loop keeps calling it after main returns.
  auto* instance = new digitfit::web::WebApp();
  if (!instance->Init()) {
    page_started(0);
    return 1;
  }
  app = instance;
  emscripten_set_main_loop([] { app->Frame(); }, 0, 0);
  page_started(1);
  return 0;
}
