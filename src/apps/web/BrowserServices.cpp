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

EM_JS(void, page_store_error, (char* out, int size), {
  stringToUTF8(Module.digitfitStoreError || 'unknown error', out, size);
});

// Who writes the store: 0 not settled yet, 1 this tab (or a browser without Web Locks, where each tab
// saves as a single one would), 2 another tab that has the game open.
EM_JS(int, page_store_lock, (), {
  var lock = Module.digitfitStoreLock;
  return lock === 'held' || lock === 'none' ? 1 : lock === 'elsewhere' ? 2 : 0;
});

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
  const int length = page_item_length(kStoreKey);
  if (length >= 0) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    page_item_read(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    files_.Put(kStorePath, std::move(text));
  } else if (length < -1) {
    log_.Write(engine::LogLevel::Warning,
               "The browser's storage cannot be read (" + StoreError() + "); the game starts afresh.");
  }
  file_ = std::make_unique<platform::FilePrefs>(kStorePath, &log_, platform::FilePrefs::Origin::GameDefault, &files_);
  // A damaged store stays in the page's storage beside the new one, as FilePrefs keeps it beside a file.
  if (!file_->setAside().empty() && !Keep(file_->setAside(), kDamagedKey))
    log_.Write(engine::LogLevel::Warning, "The damaged store could not be kept: " + StoreError());
}

bool BrowserStore::Keep(const std::string& path, const char* key) {
  const std::string* bytes = files_.Contents(path);
  return bytes != nullptr && page_keep(bytes->data(), static_cast<int>(bytes->size()), key) != 0;
}

bool BrowserStore::Save() {
  if (file_->access() != engine::PrefsAccess::Saving) return true;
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
  if (page_store_lock() == 2) return engine::PrefsAccess::InUse;
  return file_->access();
}

bool BrowserStore::LockSettled() {
  const int lock = page_store_lock();
  if (lock == 1 && waiting_) {
    waiting_ = false;
    // A failure here is logged; the game hears of the next one.
    if (file_->Save()) Copy();
  }
  waiting_ = false;
  if (lock != 2) return false;
  log_.Write(engine::LogLevel::Warning,
             "The game is open in another tab: that tab keeps the progress, and this one saves nothing.");
  return true;
}

bool BrowserStore::Copy() {
  if (Keep(kStorePath, kStoreKey)) {
    failing_ = false;
    return true;
  }
  // Quota, private browsing, storage turned off: the game goes on, the old copy stays whole.
  if (!failing_) log_.Write(engine::LogLevel::Error, "The progress could not be saved in the browser: " + StoreError());
  failing_ = true;
  return false;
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
