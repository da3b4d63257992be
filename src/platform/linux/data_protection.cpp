// Linux has no per-user data protection service: secrets are sealed with
// libsodium's secretbox under a random key that only this user can read.
// Protected bytes are the nonce followed by the sealed box.
#include "platform/data_protection.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace kestrovane::platform {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

constexpr std::string_view key_file_name = "user.key";
constexpr std::string_view damaged_key = "The data protection key is damaged";
constexpr std::string_view key_not_a_file = "The data protection key is not a regular file";

Result<void> ready() {
    static const int initialised = sodium_init();
    if (initialised < 0) return fail("Could not initialise data protection");
    return {};
}

Result<fs::path> key_path() {
    auto config = require_config_dir();
    if (!config) return config.failure();
    return app_data_dir(*config) / key_file_name;
}

// The system's failure on the key file, naming it: "No such file" alone
// would not say which (a link to nowhere, say).
Failure key_failure(const fs::path& path, int errno_value) {
    return fail("Could not use the data protection key " + path_text(path) + ": " + os_error_text(errno_value));
}

// The key only when it is a regular file of the right length. One readable
// by others is tightened to this user alone before it is used.
Result<Key> read_key(const fs::path& path) {
    // Told apart before opening: opening a FIFO would wait for a writer.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return key_failure(path, errno);
    if (!S_ISREG(st.st_mode)) return fail(std::string(key_not_a_file));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return key_failure(path, errno);
    Result<Key> outcome = fail(std::string(damaged_key));
    if (::fstat(fd, &st) != 0) {
        outcome = key_failure(path, errno);
    } else if (!S_ISREG(st.st_mode)) {
        outcome = fail(std::string(key_not_a_file));
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        outcome = key_failure(path, errno);
    } else if (st.st_size == crypto_secretbox_KEYBYTES) {
        Key key;
        std::size_t filled = 0;
        while (filled < key.size()) {
            ssize_t n = ::read(fd, key.data() + filled, key.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        if (filled == key.size()) outcome = key;
        sodium_memzero(key.data(), key.size());
    }
    ::close(fd);
    return outcome;
}

Key new_key_bytes() {
    Key key;
    crypto_secretbox_keygen(key.data());
    return key;
}

std::string_view as_text(const Key& key) { return {reinterpret_cast<const char*>(key.data()), key.size()}; }

// Writes a fresh key beside its final name and links it into place, so a
// key is never seen half-written and two first uses agree on one key.
Result<void> create_key(const fs::path& path) {
    if (auto created = create_dir_all(path.parent_path()); !created) return created;
    fs::path temporary = path;
    temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(randombytes_random());
    Key key = new_key_bytes();
    auto written = write_file_atomically(temporary, as_text(key), 0600);
    sodium_memzero(key.data(), key.size());
    if (!written) return written;
    Result<void> linked;
    if (::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST) linked = fail(os_error_text(errno));
    ::unlink(temporary.c_str());
    return linked;
}

// A key of the wrong length cannot have sealed anything: whatever was
// sealed under it is unreadable already, so a new key loses nothing.
Result<void> replace_damaged_key(const fs::path& path) {
    Key key = new_key_bytes();
    auto written = write_file_atomically(path, as_text(key), 0600);
    sodium_memzero(key.data(), key.size());
    return written;
}

Result<Key> existing_or_new_key() {
    auto path = key_path();
    if (!path) return path.failure();
    if (!platform::exists(*path)) {
        if (auto created = create_key(*path); !created) return created.failure();
    }
    auto key = read_key(*path);
    if (key || key.error() != damaged_key) return key;
    if (auto replaced = replace_damaged_key(*path); !replaced) return replaced.failure();
    // Read back: a save replacing it at the same moment may have won.
    return read_key(*path);
}

}  // namespace

Result<std::string> protect_for_user(std::string_view clear) {
    if (auto ok = ready(); !ok) return ok.failure();
    auto key = existing_or_new_key();
    if (!key) return key.failure();
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                          clear.size(), out, key->data());
    sodium_memzero(key->data(), key->size());
    return sealed;
}

Result<std::string> unprotect_for_user(std::string_view protected_bytes) {
    if (auto ok = ready(); !ok) return ok.failure();
    constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (protected_bytes.size() < overhead) return fail("The protected data is too short");
    auto path = key_path();
    if (!path) return path.failure();
    auto key = read_key(*path);
    if (!key) return key.failure();
    const auto* in = reinterpret_cast<const unsigned char*>(protected_bytes.data());
    std::string clear(protected_bytes.size() - overhead, '\0');
    int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                            in + crypto_secretbox_NONCEBYTES,
                                            protected_bytes.size() - crypto_secretbox_NONCEBYTES, in, key->data());
    sodium_memzero(key->data(), key->size());
    if (opened != 0) return fail("The protected data does not belong to this user");
    return clear;
}

}  // namespace kestrovane::platform
