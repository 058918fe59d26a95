#pragma once
// One member of a zip archive held in memory, read and written through libzip. The archive is
// checked as a whole before anything is read or written: a member whose name leads out of the
// archive's folder (an absolute path, a ".." part, a drive letter), an archive of too many
// members, a member larger than kMaxZipMemberBytes or one that inflates far beyond its
// compressed size (a zip bomb) make the archive refused, with a message, so that nothing is
// made from it. It neither reads nor writes files: the caller has the bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell/Status.h"

namespace wordtools {

// The largest member read or written: far above a million entries, far below what would
// exhaust memory.
inline constexpr std::uint64_t kMaxZipMemberBytes = 256u << 20;
// The most members an archive may have.
inline constexpr std::uint64_t kMaxZipMembers = 4096;
// A member of at least kBombFloorBytes that inflates to more than kMaxZipRatio times its
// compressed size is taken for a bomb; deflate's own limit is about 1032.
inline constexpr std::uint64_t kMaxZipRatio = 200;
inline constexpr std::uint64_t kBombFloorBytes = 1u << 20;

// The bytes of the member called name. NotFound when the archive has no such member; Corrupt
// for what is not a zip archive, or is one refused as described above.
[[nodiscard]] Status ReadZipMember(std::string_view archive, const char* name, std::string* bytes);

// *out becomes an archive holding member name with these bytes, deflated, with a fixed time
// (1980-01-01 00:00) so that the same entries always give the same archive. When previous is
// not empty it is the archive being replaced: its other members are kept as they were (their
// compressed bytes copied); Corrupt when it is refused as described above.
[[nodiscard]] Status WriteZipMember(std::string_view previous, const char* name,
                                    std::string_view bytes, std::string* out);

// True iff bytes are an archive that ReadZipMember reads and that holds a member called name.
bool ZipHoldsMember(std::string_view archive, const char* name);

// True iff bytes begin as a zip archive does (a local file header, or an empty archive's end
// record).
bool LooksLikeZip(std::string_view bytes);

}  // namespace wordtools
