#include "apps/web/BrowserServices.h"

#include <emscripten.h>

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

// The byte length of the page's storage item in UTF-8; -1 when there is none, -2 when the storage
// cannot be read (the reason goes to Module.digitfitStoreError).
EM_JS(int, page_item_length, (const char* key), {
  // What this tab still has to write comes first.
  Module.digitfitStorage.flush(false);
  try {
    var text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return -1;
    Module.digitfitItem = text;
    return lengthBytesUTF8(text);
  } catch (e) {
    Module.digitfitStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
    return -2;
  }
});
// The item that page_item_length measured, into the buffer (its length and a NUL).
EM_JS(void, page_item_read, (char* out, int size), {
  stringToUTF8(Module.digitfitItem, out, size);
  Module.digitfitItem = null;
});

// Puts the bytes into the page's storage item; 0 when the storage refused them (the reason goes to
// Module.digitfitStoreError).
EM_JS(int, page_keep, (const char* bytes, int length, const char* key), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(bytes, length));
    return 1;
  } catch (e) {
    Module.digitfitStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
    return 0;
  }
});

// The store's copy into the page's storage item, written after the frame on screen (shell.js); 0 when
// it was written at once and the storage refused it (the page is hidden). A write that fails later
// comes back through digitfit_store_written.
EM_JS(int, page_keep_soon, (const char* bytes, int length, const char* key), {
  return Module.digitfitStorage.keep(UTF8ToString(key), UTF8ToString(bytes, length)) ? 1 : 0;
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

// The item page_item_length just measured at length bytes.
std::string ItemMeasured(int length) {
  std::string text(static_cast<size_t>(length) + 1, '\0');
  page_item_read(text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

ConsoleLog::ConsoleLog() {
  char unused[8];
  everything_ = page_query_param("log", unused, sizeof unused) >= 0;
}

void ConsoleLog::Write(engine::LogLevel level, const std::string& line) {
  lines_.Write(level, line);
  if (level == engine::LogLevel::Info && !everything_) return;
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
  files_.AddFolder(kStoreFolder);
  Read();
}

void BrowserStore::Read() {
  files_.Unlink(kStorePath);
  // Storage that failed once may answer the next time (a browser busy or just woken).
  int length = -2;
  for (int attempt = 0; attempt < kReadAttempts && length < -1; ++attempt) length = page_item_length(kStoreKey);
  if (length >= 0) files_.Put(kStorePath, ItemMeasured(length));
  unreadable_ = length < -1;
  if (unreadable_)
    log_.Write(engine::LogLevel::Warning, "The browser's storage cannot be read (" + StoreError() +
                                              "); the game goes on without saving, so that it writes over nothing.");
  file_.reset();  // its lock goes before the next one is taken
  file_ = std::make_unique<platform::FilePrefs>(kStorePath, &log_, platform::FilePrefs::Origin::GameDefault, &files_);
  // A damaged store stays in the page's storage beside the new one, as FilePrefs keeps it beside a file.
  keptDamaged_ = false;
  if (!file_->setAside().empty()) {
    keptDamaged_ = Keep(file_->setAside(), kDamagedKey);
    if (!keptDamaged_) log_.Write(engine::LogLevel::Warning, "The damaged store could not be kept: " + StoreError());
  }
}

bool BrowserStore::Keep(const std::string& path, const char* key) {
  const std::string* bytes = files_.Contents(path);
  return bytes != nullptr && page_keep(bytes->data(), static_cast<int>(bytes->size()), key) != 0;
}

std::optional<std::string> BrowserStore::SideText(const std::string& name) const {
  const std::string key = std::string(kStoreKey) + "." + name;
  const int length = page_item_length(key.c_str());
  if (length < 0 || static_cast<size_t>(length) > StoreText::kMaxBytes) return std::nullopt;
  return ItemMeasured(length);
}

bool BrowserStore::SetSideText(const std::string& name, const std::string& text) {
  // Only the tab that writes the store writes beside it.
  if (access() != engine::PrefsAccess::Saving || page_store_lock() != 1) return false;
  const std::string key = std::string(kStoreKey) + "." + name;
  return page_keep(text.data(), static_cast<int>(text.size()), key.c_str()) != 0;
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
  const std::string* bytes = files_.Contents(kStorePath);
  if (bytes == nullptr) return Written(false);
  // Until the page says otherwise, the copy lands as the last one did.
  if (page_keep_soon(bytes->data(), static_cast<int>(bytes->size()), kStoreKey) == 0) return Written(false);
  return !failing_;
}

bool BrowserStore::Written(bool ok) {
  // Quota, private browsing, storage turned off: the game goes on, the old copy stays whole.
  if (!ok && !failing_) log_.Write(engine::LogLevel::Error, "The progress could not be saved in the browser: " + StoreError());
  failing_ = !ok;
  return ok;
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
