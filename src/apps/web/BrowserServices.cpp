#include "apps/web/BrowserServices.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

namespace digitfit::web {

namespace {

constexpr const char* kStoreFolder = "/store";
constexpr const char* kStorePath = "/store/store.txt";
// The page's storage keys: the store, and a damaged store that FilePrefs set aside.
constexpr const char* kStoreKey = "digitfit.store";
constexpr const char* kDamagedKey = "digitfit.store.damaged";
// How often storage that cannot be read is tried before the game gives up saving.
constexpr int kReadAttempts = 3;

// clang-format off
EM_JS(void, console_write, (int level, const char* line), {
  var text = 'digitfit: ' + UTF8ToString(line);
  if (level == 2) Module.digitfitLastError = UTF8ToString(line);
  if (level == 2) console.error(text);
  else if (level == 1) console.warn(text);
  else console.info(text);
});

EM_JS(void, page_play_clip, (const char* name, const short* samples, int count, int rate, double volume), {
  if (Module.digitfitAudio)
    Module.digitfitAudio.play(UTF8ToString(name), samples ? HEAP16.subarray(samples >> 1, (samples >> 1) + count) : null,
                              rate, volume);
});

EM_JS(void, page_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// Copies the page's storage item into the file; 1 when there was one, 0 when there was none, -1 when
// the storage cannot be read (the reason goes to Module.digitfitStoreError).
EM_JS(int, page_restore, (const char* key, const char* path), {
  try {
    var text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
    FS.writeFile(UTF8ToString(path), text);
    return 1;
  } catch (e) {
    Module.digitfitStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
    return -1;
  }
});

// Copies the file into the page's storage in one setItem; 0 with the reason when it cannot.
EM_JS(int, page_keep, (const char* path, const char* key), {
  try {
    localStorage.setItem(UTF8ToString(key), FS.readFile(UTF8ToString(path), {encoding : 'utf8'}));
    return 1;
  } catch (e) {
    Module.digitfitStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
    return 0;
  }
});

EM_JS(void, page_store_error, (char* out, int size), {
  stringToUTF8(Module.digitfitStoreError || 'unknown error', out, size);
});

// Who writes the store: 0 not settled yet, 1 this tab (or a browser without Web Locks, where each tab
// saves as a single one would), 2 another tab that has the game open.
EM_JS(int, page_store_lock, (), {
  var lock = Module.digitfitStoreLock;
  return lock === 'held' || lock === 'none' ? 1 : lock === 'elsewhere' ? 2 : 0;
});

// The code onto the clipboard, from the touch that asked (which browsers require); 0 when the page
// has no way to.
EM_JS(int, page_copy_text, (const char* text), { return Module.digitfitTransfer.copy(UTF8ToString(text)) ? 1 : 0; });

// The text as a file the browser downloads; 0 when it cannot.
EM_JS(int, page_download, (const char* name, const char* text), {
  return Module.digitfitTransfer.download(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});

// The page's box to paste a code into or choose a file with; what the player gives comes back
// through digitfit_paste.
EM_JS(void, page_ask_text, (), { Module.digitfitTransfer.ask(); });

EM_JS(int, page_query_param, (const char* name, char* out, int size), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return -1;
  stringToUTF8(value, out, size);
  return lengthBytesUTF8(value);
});

EM_JS(double, page_random_word, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });
// clang-format on

std::string StoreError() {
  char buffer[256] = {};
  page_store_error(buffer, sizeof buffer);
  return buffer;
}

}  // namespace

void ConsoleLog::Write(engine::LogLevel level, const std::string& line) {
  lines_.Write(level, line);
  console_write(level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0, line.c_str());
}

void WebAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
  // The page keeps a clip's samples from its first play on.
  const bool first = played_.CountOf(clip.name) == 0;
  played_.PlayOneShot(clip, volume);
  page_play_clip(clip.name.c_str(), first ? clip.samples.data() : nullptr, static_cast<int>(clip.samples.size()),
                 clip.sampleRate, static_cast<double>(volume));
}

void TabUrlOpener::Open(const std::string& url) {
  RecordingUrlOpener::Open(url);
  page_open_tab(url.c_str());
}

BrowserStore::BrowserStore(engine::ILog& log) : log_(log) {
  ::mkdir(kStoreFolder, 0755);
  Read();
}

void BrowserStore::Read() {
  ::unlink(kStorePath);
  // Storage that failed once may answer the next time (a browser busy or just woken).
  int restored = -1;
  for (int attempt = 0; attempt < kReadAttempts && restored < 0; ++attempt) restored = page_restore(kStoreKey, kStorePath);
  unreadable_ = restored < 0;
  if (unreadable_)
    log_.Write(engine::LogLevel::Warning, "The browser's storage cannot be read (" + StoreError() +
                                              "); the game goes on without saving, so that it writes over nothing.");
  file_.reset();  // its lock goes before the next one is taken
  file_ = std::make_unique<platform::FilePrefs>(kStorePath, &log_);
  // A damaged store stays in the page's storage beside the new one, as FilePrefs keeps it beside a file.
  keptDamaged_ = false;
  if (!file_->setAside().empty()) {
    keptDamaged_ = page_keep(file_->setAside().c_str(), kDamagedKey) != 0;
    if (!keptDamaged_) log_.Write(engine::LogLevel::Warning, "The damaged store could not be kept: " + StoreError());
  }
}

bool BrowserStore::Save() {
  if (access() != engine::PrefsAccess::Saving) return true;
  switch (page_store_lock()) {
    case 0:
      // Written once the page knows that this tab is the one that writes.
      waiting_ = true;
      return true;
    case 1:
      return file_->Save() && Copy();
    default:
      return true;
  }
}

engine::PrefsAccess BrowserStore::access() const {
  if (unreadable_) return engine::PrefsAccess::Refused;
  if (page_store_lock() == 2) return engine::PrefsAccess::InUse;
  return file_->access();
}

engine::PrefsDamage BrowserStore::damage() const {
  engine::PrefsDamage damage = file_->damage();
  // Where the player would look for it: the page's storage, not the page's memory file system.
  damage.keptAs = keptDamaged_ ? std::string(kDamagedKey) + " IN THE BROWSER'S STORAGE" : "";
  return damage;
}

BrowserStore::Settled BrowserStore::LockSettled() {
  const int lock = page_store_lock();
  const bool wasElsewhere = elsewhere_;
  elsewhere_ = lock == 2;
  if (lock == 2) {
    waiting_ = false;
    log_.Write(engine::LogLevel::Warning,
               "The game is open in another tab: that tab keeps the progress, and this one saves nothing.");
    return Settled::Elsewhere;
  }
  if (lock != 1) return Settled::Nothing;
  if (wasElsewhere) {
    // What this tab holds is older than what the other tab saved since: the store is read anew.
    waiting_ = false;
    Read();
    log_.Write(engine::LogLevel::Info, "The other tab closed: this one has read the progress again and saves it.");
    return Settled::TookOver;
  }
  if (waiting_) {
    waiting_ = false;
    // A failure here is logged; the game hears of the next one.
    if (access() == engine::PrefsAccess::Saving && file_->Save()) Copy();
  }
  return Settled::Nothing;
}

bool BrowserStore::Copy() {
  if (page_keep(kStorePath, kStoreKey) != 0) {
    failing_ = false;
    return true;
  }
  // Quota, private browsing, storage turned off: the game goes on, the old copy stays whole.
  if (!failing_) log_.Write(engine::LogLevel::Error, "The progress could not be saved in the browser: " + StoreError());
  failing_ = true;
  return false;
}

bool PageTransfer::CopyText(const std::string& text) { return page_copy_text(text.c_str()) != 0; }

std::optional<std::string> PageTransfer::SaveText(const std::string& name, const std::string& text) {
  if (page_download(name.c_str(), text.c_str()) == 0) return std::nullopt;
  return "YOUR DOWNLOADS AS " + name;
}

std::optional<std::string> PageTransfer::AskForText() {
  page_ask_text();
  return std::nullopt;
}

std::optional<uint64_t> SeedFromAddress(engine::ILog& log) {
  char buffer[64] = {};
  const int length = page_query_param("seed", buffer, sizeof buffer);
  if (length < 0) return std::nullopt;
  const std::string text(buffer);
  uint64_t seed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (static_cast<size_t>(length) != text.size() || text.empty() || ec != std::errc() ||
      end != text.data() + text.size()) {
    log.Write(engine::LogLevel::Warning, "?seed= needs a whole number, not '" + text + "': the game is dealt at random");
    return std::nullopt;
  }
  return seed;
}

uint64_t RandomSeed() {
  return (static_cast<uint64_t>(page_random_word()) << 32) | static_cast<uint64_t>(page_random_word());
}

}  // namespace digitfit::web
