#pragma once
// The outcome of a host call or a parser: ok, or a kind with a message for the user. Callers
// return early on failure; a dialog turns the message into what the user sees.

#include <string>
#include <utility>

namespace wordtools {

class Status {
public:
    enum class Kind { ok, notFound, corrupt, ioError, invalidArgument };

    Status() = default;
    static Status Ok() { return Status(); }
    static Status NotFound(std::string message) { return {Kind::notFound, std::move(message)}; }
    static Status Corrupt(std::string message) { return {Kind::corrupt, std::move(message)}; }
    static Status IoError(std::string message) { return {Kind::ioError, std::move(message)}; }
    static Status InvalidArgument(std::string message) {
        return {Kind::invalidArgument, std::move(message)};
    }

    bool ok() const { return kind_ == Kind::ok; }
    Kind kind() const { return kind_; }
    // A sentence for the user (UTF-8), naming the file where there is one.
    const std::string& message() const { return message_; }

private:
    Status(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
    Kind kind_ = Kind::ok;
    std::string message_;
};

}  // namespace wordtools
