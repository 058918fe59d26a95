/*
 * Takes one member out of a zip archive in memory, or puts one in, by way of libzip's sources. The
 * functions that need an open archive get it from OpenArchive, which wraps the bytes in a source,
 * opens it and runs CheckMembers over the whole directory before a member is touched. Reading then
 * inflates the member piece by piece. Writing edits the open archive, lets zip_close build the
 * result inside the source, and reads it back from there. An opened archive owns its source, so
 * the write path takes a second reference before closing.
 */
#include "tools/formats/ZipArchive.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace wordtools {

namespace {

// The text belongs to the error object, so it is copied here and must be fetched before
// zip_error_fini.
std::string ErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

// zip_discard drops the archive with its pending changes and its reference to the source, so an
// early return after opening abandons the edits.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// True iff the member's name leads out of the folder the archive is unpacked into.
bool LeadsOut(std::string_view name) {
    // An empty name is refused too; CheckMembers passes one for a member whose name libzip does
    // not give.
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return true;
    // Any first character before the colon counts, so "1:x" is refused like "C:x".
    if (name.size() >= 2 && name[1] == ':')
        return true;  // a drive letter
    std::size_t start = 0;
    // Goes through the parts between slashes of either kind: "a/../b" gives "a", then "..", and is
    // refused, while "a..b" is one part and passes. The last part ends at size(), which sets start
    // past it and ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

std::string Mebibytes(std::uint64_t bytes) {
    // Rounds down, so it serves messages only: 1.9 MiB is shown as 1 MiB.
    return std::to_string(bytes >> 20) + " MiB";
}

// Ok iff no member of the archive is refused (see the header).
Status CheckMembers(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > kMaxZipMembers) {
        return Status::Corrupt("the archive has " + std::to_string(count) +
                               " members, more than the " + std::to_string(kMaxZipMembers) +
                               " it may have");
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            return Status::Corrupt(std::string("a member cannot be read: ") +
                                   zip_strerror(archive));
        const std::string name = (stat.valid & ZIP_STAT_NAME) ? stat.name : "";
        if (LeadsOut(name)) {
            return Status::Corrupt("the member \"" + name +
                                   "\" would be unpacked outside the archive's folder");
        }
        // A member that declares no size passes here; ReadZipMember then holds it to
        // kMaxZipMemberBytes while unpacking.
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxZipMemberBytes) {
            return Status::Corrupt("the member \"" + name + "\" would unpack to " +
                                   Mebibytes(stat.size) + ", more than the " +
                                   Mebibytes(kMaxZipMemberBytes) + " a member may have");
        }
        // Dividing the size avoids both an overflow and a division by a compressed size of 0. A
        // member of 2097152 bytes gives 10485 (the fraction is cut), so it is refused when it is
        // stored in 10484 bytes or fewer. Below the floor of 1 MiB the ratio is not looked at,
        // since short repetitive text may deflate that well.
        if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE) &&
            stat.size >= kBombFloorBytes && stat.size / kMaxZipRatio > stat.comp_size) {
            return Status::Corrupt("the member \"" + name + "\" would unpack to " +
                                   std::to_string(stat.size) + " bytes from " +
                                   std::to_string(stat.comp_size) + " (more than " +
                                   std::to_string(kMaxZipRatio) + " times its size: a zip bomb)");
        }
    }
    return Status::Ok();
}

// Opens bytes as an archive (flags as zip_open_from_source takes them) and checks its members.
// *source is the archive's source, still owned by the archive.
Status OpenArchive(std::string_view bytes, int flags, ZipHandle* archive, zip_source_t** source) {
    zip_error_t error;
    // The 0 passed for freep below means that libzip neither copies nor frees the bytes: the
    // caller must keep them alive as long as the archive reads from them.
    zip_error_init(&error);
    *source =
        zip_source_buffer_create(bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0, &error);
    if (*source == nullptr) {
        const Status status = Status::IoError(ErrorText(&error));
        zip_error_fini(&error);
        return status;
    }
    // A successful open hands the source over to the archive; after a failed one it is still ours
    // and is freed below.
    archive->reset(zip_open_from_source(*source, flags, &error));
    if (!*archive) {
        zip_source_free(*source);
        const Status status = Status::Corrupt("not a zip archive (" + ErrorText(&error) + ")");
        zip_error_fini(&error);
        return status;
    }
    zip_error_fini(&error);
    // The handle is already set when a member is refused, so the caller's ZipHandle discards the
    // archive.
    return CheckMembers(archive->get());
}

// The deflate level of a member written: the fastest. A word list deflates well at any level;
// the higher ones take three times as long for a few per cent less.
constexpr zip_uint32_t kDeflateLevel = 1;

// The time every member is written with: 1980-01-01 00:00, the first a zip archive can hold,
// in the local time that libzip stores.
std::time_t FixedMemberTime() {
    // tm_year counts from 1900 and tm_mon from 0. With tm_isdst at -1 mktime itself finds whether
    // summer time held, so the local time comes out as midnight in the zone of the run.
    std::tm time{};
    time.tm_year = 80;
    time.tm_mon = 0;
    time.tm_mday = 1;
    time.tm_isdst = -1;
    return std::mktime(&time);
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\x03\x04", 4)) ||
           bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

bool ZipHoldsMember(std::string_view bytes, const char* name) {
    // The cheap look at the signature spares opening files of other kinds. Whatever OpenArchive
    // refuses, a bomb for instance, also ends as false, without its message.
    if (!LooksLikeZip(bytes))
        return false;
    ZipHandle archive;
    zip_source_t* source = nullptr;
    return OpenArchive(bytes, ZIP_RDONLY, &archive, &source).ok() &&
           zip_name_locate(archive.get(), name, 0) >= 0;
}

Status ReadZipMember(std::string_view bytes, const char* name, std::string* out) {
    ZipHandle archive;
    zip_source_t* source = nullptr;
    if (Status opened = OpenArchive(bytes, ZIP_RDONLY | ZIP_CHECKCONS, &archive, &source);
        !opened.ok())
        return opened;
    // Flags 0 ask for the whole name, folders and letter case included.
    const zip_int64_t index = zip_name_locate(archive.get(), name, 0);
    if (index < 0)
        return Status::NotFound(std::string("the archive holds no ") + name);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return Status::Corrupt(std::string(name) + ": " + zip_strerror(archive.get()));
    // Declared after archive and so destroyed before it: the member is closed while its archive is
    // still open.
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        return Status::Corrupt(std::string(name) +
                               " cannot be unpacked: " + zip_strerror(archive.get()));
    // The member is read up to the size it declares and no further: an archive that says less
    // than it holds is refused rather than trusted.
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : kMaxZipMemberBytes;
    // Failures up to here leave *out as it was; a later one may leave part of the member in it.
    // The reservation is bounded, as CheckMembers has refused larger declared sizes.
    out->clear();
    out->reserve(static_cast<std::size_t>(declared));
    char buffer[1 << 16];
    for (;;) {
        // Reading goes on until 0 rather than stopping at the declared size: surplus bytes show
        // only that way, and libzip compares the checksum at the member's end.
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return Status::Corrupt(std::string(name) +
                                   " cannot be unpacked: " + zip_file_strerror(file.get()));
        if (got == 0)
            break;
        // Tested before the append, so *out never outgrows the declared size. With 100000
        // declared, reads of 65536 and 34464 bytes fit exactly, and one byte more is refused.
        if (out->size() + static_cast<std::uint64_t>(got) > declared)
            return Status::Corrupt(std::string(name) + " unpacks to more than it declares");
        out->append(buffer, static_cast<std::size_t>(got));
    }
    return Status::Ok();
}

Status WriteZipMember(std::string_view previous, const char* name, std::string_view bytes,
                      std::string* out) {
    // The same bound as for reading: a larger member would make CheckMembers refuse the archive
    // written here.
    if (bytes.size() > kMaxZipMemberBytes) {
        return Status::InvalidArgument(std::string(name) + " would hold " +
                                       Mebibytes(bytes.size()) + ", more than the " +
                                       Mebibytes(kMaxZipMemberBytes) + " a member may have");
    }
    ZipHandle archive;
    zip_source_t* source = nullptr;
    // Without previous bytes an empty archive is begun. Otherwise they must open as a consistent
    // one: something else in its place is an error and is not overwritten.
    const int flags = previous.empty() ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CHECKCONS;
    if (Status opened = OpenArchive(previous, flags, &archive, &source); !opened.ok())
        return opened;
    // The old member goes and a new one is added: libzip keeps the old entry's compression
    // level for a replaced one.
    if (const zip_int64_t old = zip_name_locate(archive.get(), name, 0);
        old >= 0 && zip_delete(archive.get(), static_cast<zip_uint64_t>(old)) != 0)
        return Status::IoError(std::string(name) + ": " + zip_strerror(archive.get()));
    // The source only points at bytes, which zip_close reads later, so they must stay alive until
    // then.
    zip_source_t* member = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    const zip_int64_t index = member == nullptr ? -1
                                                : zip_file_add(archive.get(), name, member,
                                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the member's source only when it succeeds; after a failure it is
        // freed here.
        if (member != nullptr)
            zip_source_free(member);
        return Status::IoError(std::string(name) + ": " + zip_strerror(archive.get()));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_mtime(archive.get(), at, FixedMemberTime(), 0) != 0)
        return Status::IoError(std::string(name) + ": " + zip_strerror(archive.get()));
    // The archive's bytes stay in its source, which outlives the archive.
    zip_source_keep(source);
    // The work queued above is done here: the member is deflated and the new archive is put into
    // the source. On failure the archive stays open, so its error text can still be read and its
    // handle discards it; the extra reference is freed by hand.
    if (zip_close(archive.get()) != 0) {
        const Status status = Status::IoError(zip_strerror(archive.get()));
        zip_source_free(source);
        return status;
    }
    // A successful zip_close has freed the archive: without the release ZipCloser would discard it
    // a second time.
    archive.release();
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> written(source, zip_source_free);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is asked for first, as it sets the length of *out; the source must then be opened
    // before it can be read.
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(source) != 0)
        return Status::IoError("the archive cannot be made");
    out->resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t got = zip_source_read(source, out->data(), stat.size);
    zip_source_close(source);
    // A short read counts as a failure. *out has been resized by then, so its content means
    // something only after Ok.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
        return Status::IoError("the archive cannot be made");
    return Status::Ok();
}

}  // namespace wordtools
