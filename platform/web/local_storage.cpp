#include "platform/web/local_storage.h"

#include <cstdlib>
#include <string>

// The page's script (local_storage.js). Texts come back in memory of malloc, which the caller
// frees. Texts are UTF-8, as the browser keeps them.
extern "C" {
int sevens_local_storage_read(const char* key, int keySize, char** text, char** error);
char* sevens_local_storage_write(const char* key, int keySize, const char* text, int textSize);
void sevens_local_storage_persist();
}

namespace sevens::web {
namespace {

// A text of the script's, freed once copied.
std::string Take(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

StoredText ReadLocalStorage(std::string_view key) {
  char* text = nullptr;
  char* error = nullptr;
  sevens_local_storage_read(key.data(), static_cast<int>(key.size()), &text, &error);
  StoredText stored;
  if (text) stored.text = Take(text);
  if (error) stored.error = Take(error);
  return stored;
}

std::optional<std::string> WriteLocalStorage(std::string_view key, std::string_view text) {
  char* error = sevens_local_storage_write(key.data(), static_cast<int>(key.size()), text.data(),
                                           static_cast<int>(text.size()));
  if (!error) return std::nullopt;
  return Take(error);
}

void AskToKeepLocalStorage() { sevens_local_storage_persist(); }

}  // namespace sevens::web
