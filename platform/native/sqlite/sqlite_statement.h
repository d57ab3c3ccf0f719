// What both SQLite storages share: a statement that finalizes itself, and a script run with its
// error in words.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sevens::sqlite {

// Why an SQLite step failed; none on success.
using Failure = std::optional<std::string>;

class Statement {
 public:
  Statement() = default;
  // `flags` as sqlite3_prepare_v3 takes them: SQLITE_PREPARE_PERSISTENT for one kept for good.
  Statement(sqlite3* db, std::string_view sql, unsigned flags = 0) {
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept {
    std::swap(stmt_, other.stmt_);
    return *this;
  }

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  void Bind(int i, const std::string& text) {
    sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void Bind(int i, int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
  // Leaves ?i NULL when there is no text.
  void Bind(int i, const std::optional<std::string>& text) {
    if (text) Bind(i, *text);
  }
  // The text of `column` in the current row, bytes and all.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

inline Failure Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return std::nullopt;
  std::string failure = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return failure;
}

}  // namespace sevens::sqlite
