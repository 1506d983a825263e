// Builds an SQLite database from SQL files: config_db_tool <output.sqlite> <file.sql>...
// The files run in the order given, inside one transaction, into a fresh database that replaces the output
// only when everything succeeded. The MD5 of the result is written to <output>.md5 (32 lower-case hex
// digits) and printed.
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes stay exact, which the MD5 needs. An empty file gives an empty
// string and true, since the failed insertion marks `s`, not `in`.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

// Runs every statement in `sql` in turn and stops at the first error; `where` only labels the
// message.
bool Exec(sqlite3* db, const std::string& sql, const std::string& where) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "config_db_tool: " << where << ": " << (error ? error : "unknown error") << "\n";
        // The message is allocated by SQLite, so SQLite has to free it; null is accepted.
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool Build(const std::string& temp, const std::vector<std::string>& sqlFiles) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << "config_db_tool: cannot create " << temp << ": " << sqlite3_errmsg(db) << "\n";
        // A failed open can still leave a handle, which needs closing.
        sqlite3_close(db);
        return false;
    }
    // With no rollback journal a failed build cannot be undone in place, so the caller deletes the
    // whole file. BEGIN spans all the SQL files: one with its own BEGIN fails, as transactions do
    // not nest.
    bool ok = Exec(db, "PRAGMA journal_mode=OFF; BEGIN;", temp);
    for (const auto& file : sqlFiles) {
        if (!ok) break;
        std::string sql;
        if (!ReadFile(file, sql)) {
            std::cerr << "config_db_tool: cannot read " << file << "\n";
            ok = false;
            break;
        }
        ok = Exec(db, sql, file);
    }
    ok = ok && Exec(db, "COMMIT;", temp);
    if (sqlite3_close(db) != SQLITE_OK) ok = false;
    return ok;
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0xAF gives 10 and 15, so "af"; MD5's 16 bytes become 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

// Written beside the target and renamed over it.
bool WriteText(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the check, so a write error that buffering would hide shows in the
        // stream's state.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: config_db_tool <output.sqlite> <file.sql>...\n";
        return 2;
    }
    std::string output = argv[1];
    std::vector<std::string> sqlFiles(argv + 2, argv + argc);
    std::error_code ec;
    fs::path parent = fs::path(output).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string temp = output + ".build." + std::to_string(::getpid());
    // SQLite would open a leftover file of this name and add to it, so it goes first.
    fs::remove(temp, ec);
    if (!Build(temp, sqlFiles)) {
        fs::remove(temp, ec);
        return 1;
    }
    std::string bytes;
    // Read back before the rename, so a failure here leaves the previous output untouched.
    if (!ReadFile(temp, bytes)) {
        std::cerr << "config_db_tool: cannot read back " << temp << "\n";
        fs::remove(temp, ec);
        return 1;
    }
    std::string digest = Md5Hex(bytes);
    // The temporary file sits in the output's directory, which keeps the rename within one
    // filesystem.
    fs::rename(temp, output, ec);
    if (ec) {
        std::cerr << "config_db_tool: cannot replace " << output << ": " << ec.message() << "\n";
        // Reuses `ec`, so the rename's message has to be printed before this.
        fs::remove(temp, ec);
        return 1;
    }
    if (!WriteText(output + ".md5", digest + "\n")) {
        std::cerr << "config_db_tool: cannot write " << output << ".md5\n";
        return 1;
    }
    std::cout << fs::path(output).filename().string() << " md5 " << digest << "\n";
    return 0;
}
