// digitfit in the browser: the page (index.html, shell.js) loads this program, which runs the game on
// the page's canvas. The page calls back into it through the functions below.
#include <emscripten.h>

#include <string>

#include "apps/web/WebApp.h"

namespace {

digitfit::web::WebApp* app = nullptr;

// clang-format off
// 1: the game runs; 0: it cannot run here; 2: a file it needs is damaged.
EM_JS(void, page_started, (int state), { Module.digitfitStarted(state); });
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void digitfit_resize(int width, int height) {
  if (app) app->Resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void digitfit_redraw() {
  if (app) app->Redraw();
}

EMSCRIPTEN_KEEPALIVE void digitfit_reshape() {
  if (app) app->Reshape();
}

EMSCRIPTEN_KEEPALIVE int digitfit_back() { return app && app->Back() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void digitfit_store_lock_settled() {
  if (app) app->StoreLockSettled();
}

EMSCRIPTEN_KEEPALIVE void digitfit_store_written(int ok) {
  if (app) app->StoreWritten(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void digitfit_storage_settled(int persisted, int canPurge) {
  if (app) app->StorageSettled(persisted, canPurge != 0);
}

EMSCRIPTEN_KEEPALIVE void digitfit_paste(const char* text) {
  if (app) app->Paste(text);
}

// The answer stays valid until the next query.
EMSCRIPTEN_KEEPALIVE const char* digitfit_query(const char* line) {
  static std::string answer;
  answer = app ? app->Query(line) : std::string();
  return answer.c_str();
}

}  // extern "C"

int main() {
  using digitfit::web::WebApp;
  // Lives as long as the page: the browser's loop keeps calling it after main returns.
  auto* instance = new WebApp();
  instance->Start([instance](WebApp::StartResult result) {
    if (result == WebApp::StartResult::Running) {
      app = instance;
      emscripten_set_main_loop([] { app->Frame(); }, 0, 0);
    }
    page_started(result == WebApp::StartResult::Running ? 1 : result == WebApp::StartResult::Damaged ? 2 : 0);
  });
  return 0;
}
