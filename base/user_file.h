#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Files the user keeps beside a program or in the home folder (preferences,
// wallpaper bitmap, dotfiles), where a neighbour may plant links and FIFOs.
//
// A symbolic link is the user's own ("trusted") when the link belongs to the
// user, or to the owner of its folder, or when nobody but the folder's owner
// may write into the folder. This is the kernel's protected-symlinks rule
// made stricter: a folder that others may write to (sticky or not) gives no
// trust to links of third users. Every link of a chain is checked; a chain
// longer than 40 links is refused.

// Reads a file that must be a regular file, at most max_bytes. A link at
// `path` is followed only when trusted; never blocks on a FIFO (O_NONBLOCK
// open, fstat S_ISREG). Returns std::nullopt when nothing exists at `path`
// (nor at the end of a trusted link); throws kv::Error with a message in the
// user's words naming the path and what is wrong otherwise.
std::optional<std::string> ReadUserFile(const std::filesystem::path& path, std::size_t max_bytes);

// Writes atomically: a trusted link is resolved and its target written; a
// link of another user, a non-regular file or a read-only file is refused
// (kv::Error saying so, nothing written); a unique temporary file (O_EXCL |
// O_NOFOLLOW, never a fixed name) in the target's folder takes the existing
// file's mode (new_mode, less the umask, for a new file), is fsynced and
// renamed over the target.
void WriteUserFileAtomic(const std::filesystem::path& path, std::string_view content, mode_t new_mode);

// Where `path` leads: itself when it is not a link, else the end of its chain
// of trusted links (which need not exist). Throws kv::Error for a link that
// is not trusted or a chain too long.
std::filesystem::path ResolveUserLink(const std::filesystem::path& path);

}  // namespace kv
